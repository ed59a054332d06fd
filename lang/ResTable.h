/* The body of "GetResStr" shared by the language libraries: a table of
   numbered texts copied into the caller's buffer. */
#ifndef ZW_LANG_RESTABLE_H
#define ZW_LANG_RESTABLE_H

#include <windows.h>

typedef struct {
    int Id;
    const wchar_t* Text;
} ResText;

/* Copies at most BufSize characters (no terminating NUL is promised) and
   returns how many were copied; 0 when the table has no such text. */
static int CopyResText(const ResText* table, int count, int ResID, wchar_t* Buffer, int BufSize)
{
    int i, n;
    if (!Buffer || BufSize <= 0)
        return 0;
    for (i = 0; i < count; ++i) {
        if (table[i].Id != ResID)
            continue;
        n = lstrlenW(table[i].Text);
        if (n > BufSize)
            n = BufSize;
        CopyMemory(Buffer, table[i].Text, (SIZE_T)n * sizeof(wchar_t));
        return n;
    }
    return 0;
}

#define ZW_COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

#endif
