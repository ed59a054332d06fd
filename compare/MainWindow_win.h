#pragma once
// The main window shell: class registration, creation and the one paint
// routine shared by WM_PAINT and painting into a bitmap.

#include <windows.h>

namespace zw {

inline constexpr wchar_t kMainCaption[] = L"Zwilix 1.0";

HWND CreateMainWindow(HINSTANCE instance);
void PaintMainWindow(HWND hwnd, HDC dc, const RECT& area);

} // namespace zw
