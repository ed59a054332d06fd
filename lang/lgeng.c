/* English texts of the main window (numbers in README.md). */
#include "ResTable.h"

/* CopyResText scans these by Id, so their order is free. ResID 106 with BufSize 3 copies "Ope",
   unterminated, and returns 3. */
static const ResText kTexts[] = {
    {100, L"Zwilix 1.0"},
    {101, L"...|Choose a file"},
    {102, L"Compare|Compare the two files"},
    {103, L"Export..."},
    {104, L"All files (*.*)|*.*"},
    {105, L"ZWLX Export file (*.txt)|*.txt"},
    {106, L"Open"},
    {107, L"Export"},
};

int WINAPI GetResStr(int ResID, wchar_t* Buffer, int BufSize)
{
    return CopyResText(kTexts, ZW_COUNT(kTexts), ResID, Buffer, BufSize);
}
