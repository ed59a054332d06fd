/*
 * Creating the window registers its class on first use. From then on Windows calls the window
 * procedure, which hands painting to the shared routine and posts the quit message on destruction,
 * so that the message loop ends.
 */
#include "MainWindow_win.h"

#include "resource.h"

namespace zw {

namespace {

constexpr wchar_t kClassName[] = L"ZwilixMainWindow";

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Claims the background as erased: WM_PAINT fills the whole invalid area itself, so erasing
    // first would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintMainWindow(hwnd, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

HWND CreateMainWindow(HINSTANCE instance)
{
    WNDCLASSEXW wc{sizeof wc};
    // A further call finds the class registered and goes straight to creating the window.
    if (!GetClassInfoExW(instance, kClassName, &wc)) {
        wc = WNDCLASSEXW{sizeof wc};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_ZWILIX));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    }
    // The client size wanted; adjusting moves left and top below zero, hence the differences as
    // outer size.
    RECT r{0, 0, 999, 693};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, kClassName, kMainCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
}

void PaintMainWindow(HWND, HDC dc, const RECT& area)
{
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace zw
