/*
 * Runs real open and save dialogs with no person present. RunAs publishes a script in gUser,
 * starts a thread timer and enters the modal Execute; the dialog's own message loop then fires
 * Act, which finds the window, records its title and posts OK or Cancel so that Execute can
 * return. The script pointer is global, so one dialog runs at a time.
 */
#include "ui/Dialogs_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace zw;

namespace {

// Plays the user: once the dialog is up, types a name into its file name box
// and confirms, or cancels.
struct TDialogUser {
    std::wstring typeName; // empty: cancel
    bool sawDialog = false;
    std::wstring title;
};
TDialogUser* gUser = nullptr;

// Returning FALSE ends the enumeration, so the first visible window of the system's dialog class
// stays in found; with no match, the caller's null is left as it was.
BOOL CALLBACK FindDialog(HWND wnd, LPARAM found)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(wnd, cls, 16);
    if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(wnd)) {
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dlg));
    // The timer is still running here, so a dialog that is not up yet is looked for again at the
    // next tick, 50 ms later.
    if (!dlg)
        return;
    ::KillTimer(nullptr, timer);
    gUser->sawDialog = true;
    wchar_t title[128] = {};
    ::GetWindowTextW(dlg, title, 128);
    gUser->title = title;
    // Both answers are posted, not sent, so this callback returns before the dialog begins to
    // close.
    if (gUser->typeName.empty()) {
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file name box: a combo box (cmb13) in the Explorer style, else an edit (edt1).
    HWND name = ::GetDlgItem(dlg, 0x47C);
    if (!name)
        name = ::GetDlgItem(dlg, 0x480);
    ::SetWindowTextW(name, gUser->typeName.c_str());
    ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
}

bool RunAs(TOpenDialog& d, TDialogUser& user)
{
    gUser = &user;
    // Without a window the system picks the timer id, so the returned value is the one to kill.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, Act);
    bool result = d.Execute();
    ::KillTimer(nullptr, timer);
    gUser = nullptr;
    return result;
}

bool SameTextW(const std::u16string& a, const std::wstring& b)
{
    return ::lstrcmpiW(reinterpret_cast<const wchar_t*>(a.c_str()), b.c_str()) == 0;
}

std::wstring TempDir()
{
    wchar_t buf[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, buf);
    return buf;
}

} // namespace

TEST(OpenDialog, ConfirmedFileIsKeptForTheNextUseAndCancelChangesNothing)
{
    const std::wstring dir = TempDir();
    const std::wstring file = dir + L"zw_dialog_probe.txt";
    // The file has to exist first: with ofFileMustExist the dialog would refuse the name and stay
    // open, and Execute would not return.
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::CloseHandle(h);

    TOpenDialog d(nullptr);
    d.SetFilter(u"All files (*.*)|*.*");
    d.SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    d.SetInitialDir(std::u16string(reinterpret_cast<const char16_t*>(dir.c_str())));
    d.SetTitle(u"Pick");

    TDialogUser confirm{file};
    ASSERT_TRUE(RunAs(d, confirm));
    EXPECT_TRUE(confirm.sawDialog);
    EXPECT_EQ(confirm.title, L"Pick");
    EXPECT_TRUE(SameTextW(d.FileName(), file)) << "chose: " << std::string(d.FileName().begin(), d.FileName().end());

    TDialogUser cancel{};
    EXPECT_FALSE(RunAs(d, cancel));
    EXPECT_TRUE(cancel.sawDialog);
    EXPECT_TRUE(SameTextW(d.FileName(), file));

    ::DeleteFileW(file.c_str());
}

TEST(SaveDialog, ReturnsTheTypedNameAsChosen)
{
    const std::wstring dir = TempDir();
    TSaveDialog d(nullptr);
    d.SetFilter(u"ZWLX Export file (*.txt)|*.txt");
    d.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    // The extension differs from the filter's *.txt on purpose, to show that the typed name comes
    // back unaltered.
    TDialogUser user{dir + L"report.csv"};
    ASSERT_TRUE(RunAs(d, user));
    EXPECT_TRUE(SameTextW(d.FileName(), dir + L"report.csv"));
    // Filter entries count from 1.
    EXPECT_EQ(d.FilterIndex(), 1);
}
