// The loader and the resource manager against real libraries built for the
// purpose (lang/): missing libraries, missing exports, odd replies, and a
// library that lies only in the current directory.

#include "locale/LibraryManager_win.h"
#include "locale/ResourceManager_win.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

// Keeps the trailing backslash so that a file name can be appended.
std::wstring ProgramDir()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

// Asks by full path, so a module of the same name from another directory does not count.
// GetModuleHandleW adds no reference, so the check itself keeps nothing loaded.
bool Loaded(const wchar_t* name) { return GetModuleHandleW((ProgramDir() + name).c_str()) != nullptr; }

// Walks one manager through every error number: 1 with nothing loaded, 2 for a failed load, 3 for
// a missing export, and back to 0 on success.
TEST(LibraryManager, ErrorNumbers)
{
    TLibraryManager m;
    // A non-null start value proves that a failed lookup clears the output.
    FARPROC proc = reinterpret_cast<FARPROC>(1);
    EXPECT_FALSE(m.Error());
    EXPECT_FALSE(m.GetProcAddr(u"GetResStr", proc));
    EXPECT_EQ(proc, nullptr);
    EXPECT_EQ(m.ErrorObject().Number(), 1);

    m.SetDllName(u"lgmissing.dll");
    EXPECT_TRUE(m.Error());
    EXPECT_EQ(m.ErrorObject().Number(), 2);
    EXPECT_EQ(m.Handle(), nullptr);

    // A successful load resets the 2 left by the missing library.
    m.SetDllName(u"lgnoexp.dll");
    EXPECT_FALSE(m.Error());
    EXPECT_FALSE(m.GetProcAddr(u"GetResStr", proc));
    EXPECT_EQ(m.ErrorObject().Number(), 3);
    // The library does load and has another export, so the 3 above concerned the one name only,
    // and a found export sets the number back to 0.
    EXPECT_TRUE(m.GetProcAddr(u"SomethingElse", proc));
    EXPECT_NE(proc, nullptr);
    EXPECT_EQ(m.ErrorObject().Number(), 0);

    // An empty name unloads the library without loading another.
    m.SetDllName(u"");
    EXPECT_FALSE(Loaded(L"lgnoexp.dll"));
}

TEST(LibraryManager, TheSameNameIsNotLoadedAgain)
{
    TLibraryManager m(u"lgmissing.dll");
    EXPECT_EQ(m.ErrorObject().Number(), 2);
    FARPROC proc;
    // The lookup changes the number from 2 to 1, which serves as a marker: a second load attempt
    // would set it to 2 again.
    m.GetProcAddr(u"GetResStr", proc);
    EXPECT_EQ(m.ErrorObject().Number(), 1);
    m.SetDllName(u"lgmissing.dll"); // no retry: the number stays
    EXPECT_EQ(m.ErrorObject().Number(), 1);

    // Names are compared exactly: another case is another name.
    m.SetDllName(u"lgtest.dll");
    const HMODULE first = m.Handle();
    ASSERT_NE(first, nullptr);
    // The changed case passes the comparison, so the library is unloaded and loaded anew. The new
    // handle is only checked for null, because the module may land at the same address as before.
    m.SetDllName(u"LGTEST.DLL");
    EXPECT_EQ(m.ErrorObject().Number(), 0);
    EXPECT_NE(m.Handle(), nullptr);
}

TEST(LibraryManager, ErrorTextsComeFromTheProgramsStringTable)
{
    TLibraryError e;
    EXPECT_EQ(e.Number(), 0);
    EXPECT_EQ(e.ErrorInfo(2), u"The library could not be loaded");
    // The sign of the number is ignored, so -2 finds the text of 2.
    EXPECT_EQ(e.ErrorInfo(-2), u"The library could not be loaded");
    EXPECT_EQ(e.ErrorInfo(1), u"");
    EXPECT_EQ(e.ErrorInfo(3), u"");
    EXPECT_EQ(e.ErrorInfo(0), u"");
    // The smallest int has no positive counterpart, so it must give an empty text too. It is
    // written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(e.ErrorInfo(-2147483647 - 1), u"");
    e.MakeError(true, 2);
    EXPECT_EQ(e.LastErrorInfo(), u"The library could not be loaded");
    // A false condition clears the number whatever number is passed with it.
    e.MakeError(false, 2);
    EXPECT_EQ(e.Number(), 0);

    TLibraryManager m(u"lgmissing.dll");
    EXPECT_EQ(m.GetLastError(), u"The library could not be loaded");
}

TEST(LibraryManager, ALibraryOnlyInTheCurrentDirectoryIsNotLoaded)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process identifier keeps simultaneous runs from sharing a directory.
    const std::wstring dir = std::wstring(temp) + L"zwcwd" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring planted = dir + L"\\lgplanted.dll";
    // A copy of a library that is known to load, under a name that does not exist beside the
    // program; a failure below can then only come from where it was looked for.
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"lgtest.dll").c_str(), planted.c_str(), FALSE));
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));

    // The ordinary search would find it there.
    HMODULE plain = LoadLibraryW(L"lgplanted.dll");
    EXPECT_NE(plain, nullptr);
    if (plain)
        FreeLibrary(plain);

    {
        // The bare name resolves to the program's directory, where there is no such file, so the
        // load ends with 2 although the current directory holds one.
        TLibraryManager m(u"lgplanted.dll");
        EXPECT_EQ(m.ErrorObject().Number(), 2);
        EXPECT_EQ(m.Handle(), nullptr);
        // A full path is the caller's own choice and is taken as given.
        m.SetDllName(std::u16string(reinterpret_cast<const char16_t*>(planted.c_str())));
        EXPECT_EQ(m.ErrorObject().Number(), 0);
    }

    // The order matters: Windows does not remove a directory that is still current, and the file
    // can be deleted only because the manager above has gone out of scope and unloaded it.
    SetCurrentDirectoryW(oldDir);
    EXPECT_TRUE(DeleteFileW(planted.c_str()));
    EXPECT_TRUE(RemoveDirectoryW(dir.c_str()));
}

TEST(ResourceManager, TextsAndOddReplies)
{
    TResourceManager r;
    // With no function bound the answer is empty, without any call into a library.
    EXPECT_EQ(r.GetResourceStr(1), u""); // nothing open
    r.OpenResourceDll(u"lgtest.dll");
    ASSERT_TRUE(r.Bound());
    EXPECT_EQ(r.GetResourceStr(1), u"One");
    EXPECT_EQ(r.GetResourceStr(2), u"");  // 0
    EXPECT_EQ(r.GetResourceStr(3), u"");  // negative
    EXPECT_EQ(r.GetResourceStr(99), u""); // unknown number
    // A count beyond the buffer is cut to the buffer.
    EXPECT_EQ(r.GetResourceStr(4), std::u16string(ResourceBufferSize, u'x'));
    EXPECT_EQ(r.GetResourceStr(5), std::u16string(ResourceBufferSize, u'y'));

    r.CloseResourceDll();
    EXPECT_FALSE(r.Bound());
    EXPECT_EQ(r.GetResourceStr(1), u"");
    // Closing really unloads the file; it does not just forget the function.
    EXPECT_FALSE(Loaded(L"lgtest.dll"));
}

TEST(ResourceManager, NoExportMeansNoTextsAndNumberThree)
{
    TResourceManager r;
    r.OpenResourceDll(u"lgnoexp.dll");
    EXPECT_FALSE(r.Bound());
    // The library itself did load, so the error comes from the lookup that followed.
    EXPECT_TRUE(r.LibraryManager().Error());
    EXPECT_EQ(r.LibraryManager().ErrorObject().Number(), 3);
    EXPECT_EQ(r.GetResourceStr(1), u"");
}

TEST(ResourceManager, AFailedSwitchKeepsNoEarlierLibrary)
{
    TResourceManager r;
    r.OpenResourceDll(u"lgeng.dll");
    EXPECT_EQ(r.GetResourceStr(103), u"Export...");
    r.OpenResourceDll(u"lgmissing.dll");
    // The English library was dropped before the missing one was tried.
    EXPECT_FALSE(Loaded(L"lgeng.dll"));
    EXPECT_EQ(r.GetResourceStr(103), u"");
    // The load failed with 2, but the lookup of GetResStr that follows at once found no library
    // and left 1.
    EXPECT_EQ(r.LibraryManager().ErrorObject().Number(), 1);
    // The same name again: no new load, the lookup fails the same way.
    r.OpenResourceDll(u"lgmissing.dll");
    EXPECT_EQ(r.LibraryManager().ErrorObject().Number(), 1);
}

} // namespace
} // namespace zw
