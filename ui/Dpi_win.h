#pragma once
// The display scale of a window, and system metrics at a given scale. The
// per-DPI calls exist from Windows 10 (1607) on; where they do not, the
// screen's DPI and the plain metrics scaled to it stand in.

#include "base/Dpi.h"

#include <windows.h>

namespace zw {

// The DPI the window is shown at (the system's before it has a handle).
int WindowDpi(HWND wnd);
int SystemDpi();
// GetSystemMetrics(index) as it is at dpi.
int SystemMetricForDpi(int index, int dpi);
// The status bar's font height in pixels at dpi (a positive cell height).
int StatusFontHeightForDpi(int dpi);

} // namespace zw
