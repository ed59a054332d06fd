/*
 * Finds the DPI of a window or the system and scales metrics to a given DPI. The per-DPI functions
 * are looked up in user32 by name, once each, and kept in statics, so the program can start where
 * they are absent. A missing function or a zero result falls through from window to system to
 * screen DPI, and finally to kDesignDpi.
 */
#include "ui/Dpi_win.h"

#include "ui/Graphics_win.h"

namespace zw {

namespace {

template <class F>
F User32(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int ScreenDpi()
{
    const TWindowDc screen(nullptr);
    const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : kDesignDpi;
    return dpi > 0 ? dpi : kDesignDpi;
}

} // namespace

int SystemDpi()
{
    static const auto forSystem = User32<UINT(WINAPI*)()>("GetDpiForSystem");
    const int dpi = forSystem ? static_cast<int>(forSystem()) : 0;
    return dpi > 0 ? dpi : ScreenDpi();
}

int WindowDpi(HWND wnd)
{
    static const auto forWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    const int dpi = wnd && forWindow ? static_cast<int>(forWindow(wnd)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi)
{
    static const auto forDpi = User32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, static_cast<UINT>(dpi));
    // The plain metric is taken as measured at the system DPI: 17 at 96 becomes 34 for 192.
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

int StatusFontHeightForDpi(int dpi)
{
    static const auto forDpi = User32<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT)>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    int height = 0;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        height = metrics.lfStatusFont.lfHeight;
    else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        height = MulDiv(metrics.lfStatusFont.lfHeight, dpi, SystemDpi());
    if (height == 0)
        height = ScaleToDpi(12, dpi);
    // A negative lfHeight is a character height; dropping the sign turns -12 into 12.
    return height < 0 ? -height : height;
}

} // namespace zw
