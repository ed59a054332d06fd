/* A language library for tests: ordinary texts and the replies a careless
   library might give. */
#include "../ResTable.h"

static const ResText kTexts[] = {
    {1, L"One"},
    {20, L"Word|A whole sentence"},
    {21, L"Plain"},
    {22, L"Trailing|"},
    {30, L"Alpha"},
    {31, L"Beta"},
    {32, L"Gamma"},
    {40, L"Solo"},
    {50, L"Test form"},
};

int WINAPI GetResStr(int ResID, wchar_t* Buffer, int BufSize)
{
    int i;
    switch (ResID) {
    case 2:
        return 0;
    case 3:
        return -5;
    case 4:
        /* Fills the buffer and claims more than it holds. */
        for (i = 0; i < BufSize; ++i)
            Buffer[i] = L'x';
        return BufSize + 1000;
    case 5:
        for (i = 0; i < BufSize; ++i)
            Buffer[i] = L'y';
        return BufSize;
    default:
        return CopyResText(kTexts, ZW_COUNT(kTexts), ResID, Buffer, BufSize);
    }
}
