/* German texts of the main window (numbers in README.md). */
#include "ResTable.h"

static const ResText kTexts[] = {
    {100, L"Zwilix 1.0"},
    {101, L"...|Datei ausw\u00E4hlen"},
    {102, L"Vergleichen|Die beiden Dateien vergleichen"},
    {103, L"Exportieren..."},
    {104, L"Alle Dateien (*.*)|*.*"},
    {105, L"ZWLX-Exportdatei (*.txt)|*.txt"},
    {106, L"\u00D6ffnen"},
    {107, L"Exportieren"},
};

int WINAPI GetResStr(int ResID, wchar_t* Buffer, int BufSize)
{
    /* The caller must go by the returned count: text 106 with a BufSize of 4 copies four of its
       six characters and returns 4, while 108 returns 0. */
    return CopyResText(kTexts, ZW_COUNT(kTexts), ResID, Buffer, BufSize);
}
