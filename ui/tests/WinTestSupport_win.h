#pragma once
// Helpers for tests of windowed controls under Wine (or Windows): a memory
// surface to paint into and read back, the message pump, and counts of the
// process's GDI objects and windows for leak checks.

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zw::test {

// A 32-bit top-down DIB selected into a memory DC of its own.
class TSurface {
public:
    TSurface(int width, int height) : FWidth(width), FHeight(height)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        FDc = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        FOld = SelectObject(FDc, FBitmap);
    }
    ~TSurface()
    {
        SelectObject(FDc, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FDc);
    }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    HDC Dc() const { return FDc; }
    void Fill(COLORREF c)
    {
        GdiFlush();
        for (int i = 0; i < FWidth * FHeight; ++i)
            FBits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    COLORREF Pixel(int x, int y) const
    {
        GdiFlush();
        std::uint32_t v = FBits[y * FWidth + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Whether every pixel of the rectangle has colour c.
    bool All(int left, int top, int right, int bottom, COLORREF c) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Pixel(x, y) != c)
                    return false;
        return true;
    }

private:
    int FWidth;
    int FHeight;
    HDC FDc;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
    std::uint32_t* FBits = nullptr;
};

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The process's GDI objects. Wine's GetGuiResources answers 0; Wine keeps the
// GDI handle table where Windows does (the PEB's GdiSharedHandleTable, one
// 24-byte cell per handle, type byte at offset 14), so count its used cells.
inline long GdiObjectCount()
{
    DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (n)
        return static_cast<long>(n);
    auto* peb = reinterpret_cast<unsigned char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    auto* table = *reinterpret_cast<unsigned char**>(peb + 0xF8);
    if (!table)
        return -1;
    long count = 0;
    for (int i = 0; i < 65536; ++i)
        if (table[i * 24 + 14] != 0)
            ++count;
    return count;
}

// The windows of this thread, top-level and child. GetGuiResources under Wine
// answers 0 for user objects as well; windows are the user objects the
// control library makes.
inline long WindowCount()
{
    struct Counter {
        static BOOL CALLBACK Child(HWND, LPARAM p)
        {
            ++*reinterpret_cast<long*>(p);
            return TRUE;
        }
        static BOOL CALLBACK Top(HWND w, LPARAM p)
        {
            ++*reinterpret_cast<long*>(p);
            EnumChildWindows(w, Child, p);
            return TRUE;
        }
    };
    long n = 0;
    EnumThreadWindows(GetCurrentThreadId(), Counter::Top, reinterpret_cast<LPARAM>(&n));
    return n;
}

// How high fresh GDI handle slots reach: a leak pushes it up over many
// paints even where the process's object count cannot be read.
inline unsigned GdiHighWater()
{
    std::vector<HBRUSH> burst;
    unsigned top = 0;
    for (int i = 0; i < 4096; ++i) {
        burst.push_back(::CreateSolidBrush(0));
        top = std::max(top, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(burst.back()) & 0xFFFF));
    }
    for (HBRUSH h : burst)
        ::DeleteObject(h);
    return top;
}

} // namespace zw::test
