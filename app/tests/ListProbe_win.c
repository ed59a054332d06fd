/* Reads the main window's two line lists from another process, as a test
   driving the real window with real input needs it: prints the top row of
   each list ("left right"), or the screen rectangle of
   each list with "rects" ("left top right bottom" per list), or with "bar"
   the screen points to click on the left list's vertical scroll bar ("x
   trough_y down_arrow_y": the bar's middle, its trough's middle and its down
   arrow, above the horizontal bar when that is shown), or with "found"
   the open find box's rectangle and the selected row's, across both lists
   (a line each, "none" for no box), or with "boxes" the texts of the file
   name boxes, left to right, or with "children" the main window's client
   size and then each child window's class and rectangle in client
   coordinates, one line each call. The lists are the children of the list control's class, ordered
   left to right. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

/* The first two children of a window class, and how many there are. */
struct Pair {
    const wchar_t* cls;
    HWND wnd[2];
    int count;
};

static BOOL CALLBACK Collect(HWND wnd, LPARAM pair)
{
    struct Pair* p = (struct Pair*)pair;
    wchar_t cls[64];
    GetClassNameW(wnd, cls, 64);
    if (_wcsicmp(cls, p->cls) != 0)
        return TRUE;
    if (p->count < 2)
        p->wnd[p->count] = wnd;
    ++p->count;
    return TRUE;
}

static struct Pair listPair = {L"ZwScrollControl", {NULL, NULL}, 0};
static HWND* const lists = listPair.wnd;
static struct Pair boxPair = {L"ComboBox", {NULL, NULL}, 0};
static HWND* const boxes = boxPair.wnd;

static void PrintBoxes(HWND main)
{
    EnumChildWindows(main, Collect, (LPARAM)&boxPair);
    const int boxCount = boxPair.count < 2 ? boxPair.count : 2;
    if (boxCount == 2) {
        RECT a, b;
        GetWindowRect(boxes[0], &a);
        GetWindowRect(boxes[1], &b);
        if (a.left > b.left) {
            HWND t = boxes[0];
            boxes[0] = boxes[1];
            boxes[1] = t;
        }
    }
    for (int i = 0; i < boxCount; ++i) {
        wchar_t text[1024] = L"";
        SendMessageW(boxes[i], WM_GETTEXT, 1024, (LPARAM)text);
        char utf8[4096];
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
        printf("%s\n", utf8);
    }
}

static HWND mainWindow;

static BOOL CALLBACK PrintChild(HWND wnd, LPARAM unused)
{
    (void)unused;
    if (GetParent(wnd) != mainWindow || !IsWindowVisible(wnd))
        return TRUE;
    wchar_t cls[64];
    GetClassNameW(wnd, cls, 64);
    RECT r;
    GetWindowRect(wnd, &r);
    MapWindowPoints(NULL, mainWindow, (POINT*)&r, 2);
    printf("%ls %ld %ld %ld %ld\n", cls, r.left, r.top, r.right, r.bottom);
    return TRUE;
}

int main(int argc, char** argv)
{
    /* By its class: the caption says more than the name at times. */
    HWND main = FindWindowW(L"ZwForm", NULL);
    if (!main) {
        fprintf(stderr, "no window\n");
        return 1;
    }
    if (argc > 1 && strcmp(argv[1], "children") == 0) {
        RECT c;
        GetClientRect(main, &c);
        printf("%ld %ld\n", c.right, c.bottom);
        mainWindow = main;
        EnumChildWindows(main, PrintChild, 0);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "boxes") == 0) {
        PrintBoxes(main);
        return 0;
    }
    EnumChildWindows(main, Collect, (LPARAM)&listPair);
    if (listPair.count != 2) {
        fprintf(stderr, "%d lists\n", listPair.count);
        return 1;
    }
    RECT a, b;
    GetWindowRect(lists[0], &a);
    GetWindowRect(lists[1], &b);
    if (a.left > b.left) {
        HWND t = lists[0];
        lists[0] = lists[1];
        lists[1] = t;
        RECT r = a;
        a = b;
        b = r;
    }
    if (argc > 1 && strcmp(argv[1], "rects") == 0) {
        printf("%ld %ld %ld %ld\n%ld %ld %ld %ld\n", a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "bar") == 0) {
        /* The bar lies between the client area's right edge and the
           window's; its arrows are as tall as it is wide. */
        RECT c;
        GetClientRect(lists[0], &c);
        MapWindowPoints(lists[0], NULL, (POINT*)&c, 2);
        const long width = a.right - c.right;
        printf("%ld %ld %ld\n", (c.right + a.right) / 2, (c.top + c.bottom) / 2, c.bottom - width / 2);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "found") == 0) {
        HWND box = FindWindowW(L"#32770", L"Find");
        RECT f;
        if (box && IsWindowVisible(box) && GetWindowRect(box, &f))
            printf("%ld %ld %ld %ld\n", f.left, f.top, f.right, f.bottom);
        else
            printf("none\n");
        const int h = (int)SendMessageW(lists[0], LB_GETITEMHEIGHT, 0, 0);
        const int row = (int)SendMessageW(lists[0], LB_GETCURSEL, 0, 0) - (int)SendMessageW(lists[0], LB_GETTOPINDEX, 0, 0);
        POINT top = {0, row * h};
        ClientToScreen(lists[0], &top);
        printf("%ld %ld %ld %ld\n", a.left, top.y, b.right, top.y + h);
        return 0;
    }
    /* Scroll information is not readable across processes; the lists tell
       their top rows as list boxes do. */
    printf("%d %d\n", (int)SendMessageW(lists[0], LB_GETTOPINDEX, 0, 0), (int)SendMessageW(lists[1], LB_GETTOPINDEX, 0, 0));
    return 0;
}
