/*
 * Runs the open and save dialogs for real on the test's own thread, with a timer standing in for
 * the user. Execute stays in the dialog's modal loop, which goes on dispatching timer messages, so
 * the callback started by RunAs can find the dialog among the thread's windows, fill it in and
 * post the command that closes it. A timer callback has no argument for the script, so the script
 * and what was seen pass through a global pointer that RunAs sets before Execute and clears after
 * it. The tests then reuse one dialog object over several runs to see what it remembers.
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

// Stops at the first visible window of class #32770, the system's class for dialog boxes. The HWND
// behind found is written on a match alone, so the caller must set it to null first.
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

// Ticks every 50 ms until the dialog is found, then kills its own timer so that the user acts just
// once.
void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dlg));
    // A tick can come before the dialog is visible. The timer is left running, so the next tick
    // tries again.
    if (!dlg)
        return;
    ::KillTimer(nullptr, timer);
    gUser->sawDialog = true;
    wchar_t title[128] = {};
    ::GetWindowTextW(dlg, title, 128);
    gUser->title = title;
    // The closing command is posted, not sent, so this callback has returned before the dialog
    // starts to close.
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

// The timer belongs to no window, so its messages land in the thread's queue and the dialog's own
// loop delivers them to Act. The second KillTimer matters when Execute returns before Act has
// found a dialog; after Act has killed the timer it has nothing left to do.
bool RunAs(TOpenDialog& d, TDialogUser& user)
{
    gUser = &user;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, Act);
    bool result = d.Execute();
    ::KillTimer(nullptr, timer);
    gUser = nullptr;
    return result;
}

// Ignores case, so a path that comes back in other letter case still matches. The cast relies on
// wchar_t being 16 bits wide on Windows.
bool SameTextW(const std::u16string& a, const std::wstring& b)
{
    return ::lstrcmpiW(reinterpret_cast<const wchar_t*>(a.c_str()), b.c_str()) == 0;
}

// GetTempPathW ends its result with a backslash, so callers append a file name directly.
std::wstring TempDir()
{
    wchar_t buf[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, buf);
    return buf;
}

// An empty file made (or emptied).
bool Touch(const std::wstring& file)
{
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

} // namespace

TEST(OpenDialog, ConfirmedFileIsKeptForTheNextUseAndCancelChangesNothing)
{
    const std::wstring dir = TempDir();
    const std::wstring file = dir + L"zw_dialog_probe.txt";
    // With ofFileMustExist the dialog refuses a name that has no file and stays open, so the file
    // has to be there before the first run.
    ASSERT_TRUE(Touch(file));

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

    // An empty typeName makes Act cancel. The dialog object is the one just confirmed, so its
    // earlier file name is what must survive.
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
    // The typed .csv differs from the filter's .txt and must come back as typed, not as report.txt
    // or report.csv.txt. The temporary folder must hold no report.csv, or the overwrite prompt
    // would wait for an answer.
    TDialogUser user{dir + L"report.csv"};
    ASSERT_TRUE(RunAs(d, user));
    EXPECT_TRUE(SameTextW(d.FileName(), dir + L"report.csv"));
    // Filters count from 1, so the single one here is 1, not 0.
    EXPECT_EQ(d.FilterIndex(), 1);
}

namespace {

// Plays the user of the open dialog with a folder button: presses it, or
// types a name and confirms, or cancels.
struct TItemUser {
    enum { PressFolderButton, TypeName, Cancel } Act = Cancel;
    std::wstring Name;
    bool SawDialog = false;
};
TItemUser* gItemUser = nullptr;

// Both the query and the answer of a child window search, passed through the one LPARAM. Window
// stays null when nothing matches.
struct TFound {
    const wchar_t* Class;
    const wchar_t* Text;  // null: any
    HWND Window = nullptr;
};

BOOL CALLBACK FindChild(HWND wnd, LPARAM param)
{
    auto* f = reinterpret_cast<TFound*>(param);
    wchar_t cls[32] = {}, text[64] = {};
    ::GetClassNameW(wnd, cls, 32);
    ::GetWindowTextW(wnd, text, 64);
    // Window class names ignore case, but the text must match exactly, including the & that marks
    // a button's access key.
    if (::lstrcmpiW(cls, f->Class) == 0 && (!f->Text || std::wstring(text) == f->Text)) {
        f->Window = wnd;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows also visits children of children, so controls nested in inner panes are found,
// which GetDlgItem would not do. The first match wins.
HWND Child(HWND dlg, const wchar_t* cls, const wchar_t* text)
{
    TFound f{cls, text};
    ::EnumChildWindows(dlg, FindChild, reinterpret_cast<LPARAM>(&f));
    return f.Window;
}

void CALLBACK ActOnItemDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dlg));
    if (!dlg)
        return;
    const HWND button = Child(dlg, L"Button", L"Choose this &folder");
    const HWND name = Child(dlg, L"Edit", nullptr);
    // The dialog can be visible before its controls exist, so the timer runs on until both are
    // there.
    if (!button || !name)
        return;  // not yet built
    ::KillTimer(nullptr, timer);
    gItemUser->SawDialog = true;
    switch (gItemUser->Act) {
    case TItemUser::PressFolderButton: ::PostMessageW(button, BM_CLICK, 0, 0); break;
    case TItemUser::TypeName:
        ::SetWindowTextW(name, gItemUser->Name.c_str());
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        break;
    case TItemUser::Cancel: ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); break;
    }
}

// Same course as the other RunAs, picked by the type of the user, with its own callback and global
// pointer.
bool RunAs(TOpenDialog& d, TItemUser& user)
{
    gItemUser = &user;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ActOnItemDialog);
    const bool result = d.Execute();
    ::KillTimer(nullptr, timer);
    gItemUser = nullptr;
    return result;
}

std::wstring WithoutEndSeparator(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

} // namespace

TEST(OpenDialog, ItsFolderButtonChoosesTheFolderShownAndANameTypedThereIsAFile)
{
    const std::wstring dir = TempDir() + L"zw_pick";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring file = dir + L"\\in.txt";
    ASSERT_TRUE(Touch(file));

    TOpenDialog d(nullptr);
    d.SetFilter(u"All files (*.*)|*.*");
    d.SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    d.SetFolderButton(u"Choose this &folder");
    d.SetInitialDir(std::u16string(reinterpret_cast<const char16_t*>(dir.c_str())));

    // Nothing is typed in this run, so the result can only come from the folder the dialog shows,
    // which is the initial one.
    TItemUser folder{TItemUser::PressFolderButton};
    ASSERT_TRUE(RunAs(d, folder));
    EXPECT_TRUE(folder.SawDialog);
    EXPECT_TRUE(d.FolderChosen());
    EXPECT_TRUE(SameTextW(d.FileName(), WithoutEndSeparator(dir)))
        << std::string(d.FileName().begin(), d.FileName().end());

    // Opens where the last choice was: a bare name is that folder's file.
    TItemUser typed{TItemUser::TypeName, L"in.txt"};
    ASSERT_TRUE(RunAs(d, typed));
    // The flag tells of the last run alone: a file choice must reset what the folder button set.
    EXPECT_FALSE(d.FolderChosen());
    EXPECT_TRUE(SameTextW(d.FileName(), file)) << std::string(d.FileName().begin(), d.FileName().end());

    TItemUser cancel{TItemUser::Cancel};
    EXPECT_FALSE(RunAs(d, cancel));
    EXPECT_TRUE(cancel.SawDialog);
    EXPECT_TRUE(SameTextW(d.FileName(), file));

    ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(dir.c_str());
}
