/*
 * Checks the main window's caption and background by painting into a bitmap in memory, and the
 * program's manifest by reading it from the built executable.
 */
#include "compare/MainWindow_win.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

TEST(MainWindow, HasItsCaptionAndPaintsButtonFace)
{
    HWND hwnd = CreateMainWindow(GetModuleHandleW(nullptr));
    ASSERT_NE(hwnd, nullptr);
    wchar_t caption[64]{};
    GetWindowTextW(hwnd, caption, 64);
    EXPECT_STREQ(caption, L"Zwilix 1.0");

    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made to match the screen, not the new memory DC: that one starts out monochrome, and the
    // colour read back below would be lost.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT area{0, 0, 64, 64};
    PaintMainWindow(hwnd, mem, area);
    EXPECT_EQ(GetPixel(mem, 10, 10), GetSysColor(COLOR_BTNFACE));
    // A bitmap cannot be deleted while it is selected into a DC.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    DestroyWindow(hwnd);
}

TEST(MainWindow, ProgramCarriesItsManifest)
{
    // Loaded as data only, so none of the program's code runs.
    HMODULE exe = LoadLibraryExW(L"" ZWILIX_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC res = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(res, nullptr);
    const char* data = static_cast<const char*>(LockResource(LoadResource(exe, res)));
    // Resource data has no terminating zero, so the size is given.
    const std::string manifest(data, SizeofResource(exe, res));
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
    EXPECT_NE(manifest.find("asInvoker"), std::string::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0"), std::string::npos);
    FreeLibrary(exe);
}

} // namespace
} // namespace zw
