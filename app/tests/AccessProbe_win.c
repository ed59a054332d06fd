/* Asks the main window's parts what a screen reader hears, from another
   process through Active Accessibility, and prints it:
     rows ROW...   the left list's child count, then each row's name and
                   state ("ROW<TAB>state hex<TAB>name"); ROW 0 is the middle
                   row and -1 the last
     overview      the overview bar's name and value
     said          the name of the window's announcement text
     status        the status bar's name and its children's names, as the
                   system's own object for the common control gives them
     formats       the names of the files' formats beside the name boxes,
                   left, then right
     tabs          "hidden", or the tab strip's role and child count, then each tab's
                   ("TAB<TAB>role<TAB>state hex<TAB>name<TAB>x y" with x y
                   its middle on the screen)
   Lines are UTF-8. */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* Spelled out: MinGW's import library gives IID_IAccessible another value. */
static const GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

static HWND lists[2], bar, said, status, formats[2], tabs;
static int found, formatsFound;

static BOOL CALLBACK Child(HWND wnd, LPARAM unused)
{
    (void)unused;
    wchar_t cls[64];
    GetClassNameW(wnd, cls, 64);
    if (wcscmp(cls, L"ZwScrollControl") == 0 && found < 2)
        lists[found++] = wnd;
    else if (wcscmp(cls, L"ZwPaintTable") == 0)
        bar = wnd;
    else if (_wcsicmp(cls, L"Static") == 0) {
        /* The announcement text takes no room; the files' formats do. */
        RECT r;
        GetWindowRect(wnd, &r);
        if (r.right == r.left)
            said = wnd;
        else if (formatsFound < 2)
            formats[formatsFound++] = wnd;
    }
    else if (_wcsicmp(cls, L"msctls_statusbar32") == 0)
        status = wnd;
    else if (wcscmp(cls, L"ZwTabStrip") == 0)
        tabs = wnd;
    return TRUE;
}

static void Print(BSTR s)
{
    char out[4096];
    int n = s ? WideCharToMultiByte(CP_UTF8, 0, s, (int)SysStringLen(s), out, sizeof out - 1, NULL, NULL) : 0;
    out[n] = 0;
    fputs(out, stdout);
}

static IAccessible* Object(HWND wnd)
{
    IAccessible* acc = NULL;
    HRESULT hr = AccessibleObjectFromWindow(wnd, (DWORD)OBJID_CLIENT, &kIidAccessible, (void**)&acc);
    if (FAILED(hr) || !acc) {
        fprintf(stderr, "AccessibleObjectFromWindow: 0x%08lx\n", (unsigned long)hr);
        exit(1);
    }
    return acc;
}

static VARIANT Id(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The main window: its caption starts with the program's name and may go on
// with what it shows ("Zwilix 1.0 - Difference 1 of 101").
static HWND mainWindow;
static BOOL CALLBACK TopLevel(HWND window, LPARAM unused)
{
    (void)unused;
    wchar_t caption[128];
    if (GetWindowTextW(window, caption, 128) && wcsncmp(caption, L"Zwilix 1.0", 10) == 0 &&
        (caption[10] == 0 || caption[10] == L' ')) {
        mainWindow = window;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv)
{
    EnumWindows(TopLevel, 0);
    HWND main = mainWindow;
    if (!main || argc < 2) {
        fprintf(stderr, "no window\n");
        return 1;
    }
    EnumChildWindows(main, Child, 0);
    if (found != 2) {
        fprintf(stderr, "%d lists\n", found);
        return 1;
    }
    RECT a, b;
    GetWindowRect(lists[0], &a);
    GetWindowRect(lists[1], &b);
    HWND left = a.left <= b.left ? lists[0] : lists[1];
    CoInitialize(NULL);
    BSTR text = NULL;
    if (strcmp(argv[1], "rows") == 0) {
        IAccessible* acc = Object(left);
        long count = -1;
        IAccessible_get_accChildCount(acc, &count);
        printf("count %ld\n", count);
        for (int i = 2; i < argc; ++i) {
            long row = atol(argv[i]);
            if (row == 0)
                row = count / 2;
            if (row < 0)
                row = count;
            VARIANT state;
            VariantInit(&state);
            IAccessible_get_accState(acc, Id(row), &state);
            IAccessible_get_accName(acc, Id(row), &text);
            printf("%ld\tstate %lx\t", row, state.vt == VT_I4 ? (unsigned long)state.lVal : 0ul);
            Print(text);
            printf("\n");
            SysFreeString(text);
            text = NULL;
        }
        IAccessible_Release(acc);
    } else if (strcmp(argv[1], "overview") == 0 && bar) {
        IAccessible* acc = Object(bar);
        IAccessible_get_accName(acc, Id(CHILDID_SELF), &text);
        Print(text);
        SysFreeString(text);
        text = NULL;
        printf("\t");
        IAccessible_get_accValue(acc, Id(CHILDID_SELF), &text);
        Print(text);
        printf("\n");
        SysFreeString(text);
        IAccessible_Release(acc);
    } else if (strcmp(argv[1], "said") == 0 && said) {
        IAccessible* acc = Object(said);
        IAccessible_get_accName(acc, Id(CHILDID_SELF), &text);
        Print(text);
        printf("\n");
        SysFreeString(text);
        IAccessible_Release(acc);
    } else if (strcmp(argv[1], "status") == 0 && status) {
        IAccessible* acc = Object(status);
        long count = -1;
        IAccessible_get_accName(acc, Id(CHILDID_SELF), &text);
        IAccessible_get_accChildCount(acc, &count);
        printf("name\t");
        Print(text);
        SysFreeString(text);
        text = NULL;
        printf("\nchildren %ld\n", count);
        for (long i = 1; i <= count; ++i) {
            if (SUCCEEDED(IAccessible_get_accName(acc, Id(i), &text))) {
                printf("%ld\t", i);
                Print(text);
                printf("\n");
            }
            SysFreeString(text);
            text = NULL;
        }
        IAccessible_Release(acc);
    } else if (strcmp(argv[1], "formats") == 0 && formatsFound == 2) {
        RECT x, y;
        GetWindowRect(formats[0], &x);
        GetWindowRect(formats[1], &y);
        const int first = x.left <= y.left ? 0 : 1;
        for (int k = 0; k < 2; ++k) {
            IAccessible* acc = Object(formats[k == 0 ? first : 1 - first]);
            IAccessible_get_accName(acc, Id(CHILDID_SELF), &text);
            Print(text);
            printf("\n");
            SysFreeString(text);
            text = NULL;
            IAccessible_Release(acc);
        }
    } else if (strcmp(argv[1], "tabs") == 0 && tabs && !IsWindowVisible(tabs)) {
        printf("hidden\n");
    } else if (strcmp(argv[1], "tabs") == 0 && tabs) {
        IAccessible* acc = Object(tabs);
        long count = -1;
        VARIANT role;
        VariantInit(&role);
        IAccessible_get_accRole(acc, Id(CHILDID_SELF), &role);
        IAccessible_get_accChildCount(acc, &count);
        printf("role %ld\tchildren %ld\n", role.vt == VT_I4 ? role.lVal : -1L, count);
        for (long i = 1; i <= count; ++i) {
            VARIANT state;
            VariantInit(&state);
            VariantInit(&role);
            long x = 0, y = 0, w = 0, h = 0;
            IAccessible_get_accRole(acc, Id(i), &role);
            IAccessible_get_accState(acc, Id(i), &state);
            IAccessible_accLocation(acc, &x, &y, &w, &h, Id(i));
            IAccessible_get_accName(acc, Id(i), &text);
            printf("%ld\t%ld\tstate %lx\t", i, role.vt == VT_I4 ? role.lVal : -1L,
                   state.vt == VT_I4 ? (unsigned long)state.lVal : 0ul);
            Print(text);
            printf("\t%ld %ld\n", x + w / 2, y + h / 2);
            SysFreeString(text);
            text = NULL;
        }
        IAccessible_Release(acc);
    } else {
        fprintf(stderr, "usage: rows ROW... | overview | said | status | formats | tabs\n");
        return 1;
    }
    CoUninitialize();
    return 0;
}
