/* Reads the folder comparison's list from another process, as a screen
   reader does (Active Accessibility): the selected row's number, then each
   row's number and name, one a line in UTF-8:
     selected 3
     1<TAB>src, folder, different
   The list is the visible one of the program's lists that is named "Folder
   comparison". */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <stdio.h>
#include <wchar.h>

/* Spelled out: MinGW's import library gives IID_IAccessible another value. */
static const GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

static IAccessible* found;
static HWND foundWindow;

static VARIANT Id(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

static BOOL CALLBACK Child(HWND wnd, LPARAM unused)
{
    (void)unused;
    wchar_t cls[64];
    GetClassNameW(wnd, cls, 64);
    if (wcscmp(cls, L"ZwScrollControl") != 0 || !IsWindowVisible(wnd))
        return TRUE;
    IAccessible* acc = NULL;
    if (FAILED(AccessibleObjectFromWindow(wnd, (DWORD)OBJID_CLIENT, &kIidAccessible, (void**)&acc)) || !acc)
        return TRUE;
    BSTR name = NULL;
    IAccessible_get_accName(acc, Id(CHILDID_SELF), &name);
    if (name && wcscmp(name, L"Folder comparison") == 0) {
        found = acc;
        foundWindow = wnd;
        SysFreeString(name);
        return FALSE;
    }
    SysFreeString(name);
    IAccessible_Release(acc);
    return TRUE;
}

static BOOL CALLBACK TopLevel(HWND window, LPARAM unused)
{
    (void)unused;
    EnumChildWindows(window, Child, 0);
    return found == NULL;
}

int main(void)
{
    CoInitialize(NULL);
    EnumWindows(TopLevel, 0);
    if (!found) {
        fprintf(stderr, "no folder comparison\n");
        return 1;
    }
    long count = 0;
    IAccessible_get_accChildCount(found, &count);
    printf("selected %ld\n", (long)SendMessageW(foundWindow, LB_GETCURSEL, 0, 0) + 1);
    for (long row = 1; row <= count; ++row) {
        BSTR name = NULL;
        IAccessible_get_accName(found, Id(row), &name);
        char out[4096];
        int n = name ? WideCharToMultiByte(CP_UTF8, 0, name, (int)SysStringLen(name), out, sizeof out - 1, NULL, NULL)
                     : 0;
        out[n] = 0;
        printf("%ld\t%s\n", row, out);
        SysFreeString(name);
    }
    IAccessible_Release(found);
    return 0;
}
