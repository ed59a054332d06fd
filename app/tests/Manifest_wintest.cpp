/*
 * Maps the built program as data and searches the manifest embedded in it for the DPI, privilege
 * and common controls settings, without starting the program.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

TEST(Program, CarriesItsManifest)
{
    HMODULE exe = LoadLibraryExW(L"" ZWILIX_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC res = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(res, nullptr);
    const char* data = static_cast<const char*>(LockResource(LoadResource(exe, res)));
    // The resource is bytes without a promised terminator, so its length comes from
    // SizeofResource.
    const std::string manifest(data, SizeofResource(exe, res));
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
    EXPECT_NE(manifest.find("asInvoker"), std::string::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0"), std::string::npos);
    FreeLibrary(exe);
}

} // namespace
} // namespace zw
