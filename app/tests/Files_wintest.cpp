// The files behind a comparison under Wine: names that cannot be compared,
// binary files, files that change on disk; and how lines are drawn: tab
// stops, whitespace, the lists' fixed-pitch font, and a window kept on its
// monitor.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "compare/Comparison.h"
#include "formmanager/FormManager_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TextMeasure_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace zw::test {
namespace {

// For ASCII texts only, as each unit is cut to one char; it lets failure messages show names and
// captions readably.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Gives each test a registry key of its own, so that settings kept by one test or by the real
// program do not reach another.
class FilesTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The key ends in the last eight characters of the test folder's path. A path shorter than
        // that would make the subtraction wrap round and substr throw.
        TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Files" + Path("").substr(Path("").size() - 8));
    }
    void TearDown() override
    {
        // The window goes first, so that anything it writes to the key while closing is deleted
        // with it. The key's name is read for the deletion before it is reset.
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
        TFormManager::SetRegistryKey(u"");
        MainFormTest::TearDown();
    }
    void OpenSized()
    {
        // A fixed client size keeps what the lists show, and so the scroll positions and pictures,
        // independent of the size the window opens with.
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(434);
    }
    std::u16string PanelText(int i) { return Form->StatusBar1->Panels()[i]->Text(); }
    // Runs the window's messages until done() or the time is up.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        // The steady clock keeps the limit right even if the system time is set meanwhile.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // A change on disk reaches the window through its messages, so they must be run here.
            // If they start a comparison, it is waited for, and done() then sees its result and
            // not a state halfway.
            Application().ProcessMessages();
            if (Form->Comparing())
                Form->WaitForComparison();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Asked once more, for a condition that came true during the last pause or a limit that
        // was up at once.
        return done();
    }
    // Dialog boxes and message boxes of this program that are shown.
    static int ShownDialogs()
    {
        int count = 0;
        // EnumWindows takes a plain function, so the lambda captures nothing and gets the
        // counter's address through the LPARAM.
        EnumWindows(
            [](HWND w, LPARAM p) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                wchar_t cls[32] = {};
                GetClassNameW(w, cls, 32);
                // "#32770" is the window class the system gives dialog boxes, message boxes
                // included. The process id matters because the enumeration passes through the
                // top-level windows of other programs too.
                if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::wstring(cls) == L"#32770")
                    ++*reinterpret_cast<int*>(p);
                // TRUE goes on to the next window; FALSE would end the count early.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count;
    }
};

// Which status bar panels a screen reader was told had a new name.
std::vector<LONG> gNamedPanels;
// A global, as the list above is, because a WinEvent callback is handed no pointer of the
// caller's.
HWND gStatusBar = nullptr;
void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    // Only the status bar's own parts count. Child ids start at 1, so the panel with index 6
    // arrives as 7.
    if (window == gStatusBar && object == OBJID_CLIENT)
        gNamedPanels.push_back(child);
}

// Follows one wrong name from the command line through a correction and back, checking both the
// panel's name and that its change is announced.
TEST_F(FilesTest, AMistypedNameOfTheCommandLineStaysInItsBoxAndItsPanelSaysWhy)
{
    const std::u16string a = Write("a.txt", "one\r\n"), typo = Path("a.txtt");
    Open({a, typo});
    EXPECT_EQ(Form->ComboBox1->Text(), a) << "the good name stays too";
    EXPECT_EQ(Form->ComboBox2->Text(), typo);
    EXPECT_EQ(Narrow(Form->FileProblemText(TSide::Right)), "Not found: " + Narrow(typo));
    EXPECT_TRUE(Form->FileProblemText(TSide::Left).empty());
    EXPECT_EQ(Form->StatusBar1->PanelName(6), Form->FileProblemText(TSide::Right)) << "what a reader hears";

    // The name corrected, then mistyped again in the box: each change of the
    // panel is told to screen readers, and the panel's name follows.
    gStatusBar = Form->StatusBar1->Handle();
    gNamedPanels.clear();
    // Out of context, the events are queued and the callback runs on this thread while it handles
    // messages. Without the WaitUntil after each comparison nothing would be recorded.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    Compare(a, Write("b.txt", "two\r\n"));
    EXPECT_EQ(Narrow(Form->StatusBar1->PanelName(6)), Narrow(Path("b.txt")));
    WaitUntil([] { return !gNamedPanels.empty(); }, std::chrono::milliseconds(1000));
    const auto told = [](LONG child) { return std::count(gNamedPanels.begin(), gNamedPanels.end(), child) > 0; };
    EXPECT_TRUE(told(7)) << "the right name panel";
    // Emptied so that the first round's events cannot pass for the second's.
    gNamedPanels.clear();
    Compare(a, typo);
    WaitUntil([] { return !gNamedPanels.empty(); }, std::chrono::milliseconds(1000));
    EXPECT_TRUE(told(7)) << "the right name panel, saying what is wrong";
    EXPECT_EQ(Form->StatusBar1->PanelName(6), Form->FileProblemText(TSide::Right));
    UnhookWinEvent(hook);
}

TEST_F(FilesTest, ANameThatCannotBeComparedIsSaidInItsPanelAndTheRowsStay)
{
    OpenSized();
    const std::u16string a = Write("a.txt", "one\r\ntwo\r\n"), b = Write("b.txt", "one\r\nthree\r\n");
    // No rows exist yet, so the panel's text must come without the remark about an earlier
    // comparison that the cases below expect.
    Compare(u"", b);
    EXPECT_EQ(Narrow(Form->FileProblemText(TSide::Left)), "No file named") << "before any comparison";
    Compare(a, b);
    ASSERT_EQ(Form->State().LChange, 1);
    EXPECT_TRUE(Form->FileProblemText(TSide::Left).empty());
    const std::u16string counters = PanelText(1);

    const std::u16string missing = Path("missing.txt");
    std::filesystem::create_directory(Dir / "folder");
    const std::u16string folder = Path("folder");
    Write("locked.txt", "x\r\n");
    // A share mode of 0 keeps others from opening the file while the handle is open, so it exists
    // but cannot be read. The handle must stay open until the loop has run.
    const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t*>(Path("locked.txt").c_str()), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const struct {
        std::u16string Left, Right;
        TSide Side;
        std::string Text;
    } cases[] = {
        {a, missing, TSide::Right, "Not found: " + Narrow(missing)},
        {missing, b, TSide::Left, "Not found: " + Narrow(missing)},
        {a, folder, TSide::Right, "A folder, not a file: " + Narrow(folder)},
        {Path("locked.txt"), b, TSide::Left, "Cannot be read: " + Narrow(Path("locked.txt"))},
    };
    for (const auto& c : cases) {
        Compare(c.Left, c.Right);
        // The good comparison of a and b before the loop is the earlier one in each case, since a
        // failed one leaves its rows in place.
        EXPECT_EQ(Narrow(Form->FileProblemText(c.Side)), c.Text + " - the rows are of the earlier comparison");
        EXPECT_TRUE(Form->FileProblemText(Opposite(c.Side)).empty()) << c.Text;
        EXPECT_EQ(Form->State().LChange, 1) << "the earlier rows stay: " << c.Text;
        EXPECT_EQ(Form->ListBox1->Items().Count(), 2) << c.Text;
        EXPECT_EQ(PanelText(1), counters) << "the counters keep their texts: " << c.Text;
        EXPECT_EQ(PanelText(6), b) << "the compared name stays in the panel's text: " << c.Text;
    }
    CloseHandle(lock);
    EXPECT_EQ(ShownDialogs(), 0);
    Compare(a, b);
    EXPECT_TRUE(Form->FileProblemText(TSide::Left).empty());
    EXPECT_TRUE(Form->FileProblemText(TSide::Right).empty());
}

TEST_F(FilesTest, BinaryFilesAreSaidSoWithWhetherTheyAreIdentical)
{
    OpenSized();
    // The length is given because the bytes hold zeros, at which a plain C string would end: 5 + 7
    // + 2 + 2 = 16.
    const std::string bytes("MZ\0\x01\x02garbage\r\n\0\0", 16);
    const std::u16string a = Write("a.bin", bytes), b = Write("b.bin", bytes);
    // The first 16 bytes are the same as in a.bin; only the four added at the end make the files
    // differ.
    const std::u16string c = Write("c.bin", bytes + "more"), t = Write("t.txt", "text\r\n");
    Compare(a, b);
    EXPECT_NE(Narrow(Form->Caption()).find("binary files, identical"), std::string::npos) << Narrow(Form->Caption());
    EXPECT_EQ(Form->ListBox1->Items().Count(), 0) << "no rows of garbage";
    EXPECT_EQ(Form->ListBox2->Items().Count(), 0);
    Compare(a, c);
    EXPECT_NE(Narrow(Form->Caption()).find("binary files, different"), std::string::npos) << Narrow(Form->Caption());
    Compare(t, c);
    EXPECT_NE(Narrow(Form->Caption()).find("binary file on the right, different"), std::string::npos)
        << Narrow(Form->Caption());
    // The export still writes the rows as read.
    const std::u16string out = Path("out.txt");
    Form->ExportTo(out);
    EXPECT_NE(Read(out).find("0004\"text\""), std::string::npos) << Read(out);
    Compare(t, t);
    EXPECT_EQ(Narrow(Form->Caption()).find("binary"), std::string::npos) << "text again";
    EXPECT_EQ(Form->ListBox1->Items().Count(), 1);
}

TEST_F(FilesTest, ARewrittenFileIsComparedAgainWithoutAsking)
{
    std::string left, right;
    for (int i = 0; i < 300; ++i)
        left += "line " + std::to_string(i) + "\r\n";
    OpenSized();
    const std::u16string a = Write("a.txt", left), b = Write("b.txt", left);
    Compare(a, b);
    // The new position, 150, travels in the high word of wParam. Only the left list is sent the
    // message, yet both are expected at 150 further down, so this covers their scrolling together
    // too.
    SendMessageW(Form->ListBox1->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 150), 0);
    ASSERT_EQ(Form->State().LChange, 0);
    // Another program rewrites the right file: two lines change.
    for (int i = 0; i < 300; ++i)
        right += (i == 5 || i == 200 ? "LINE " : "line ") + std::to_string(i) + "\r\n";
    Write("b.txt", right);
    EXPECT_TRUE(WaitUntil([this] { return Form->State().LChange == 2; }, std::chrono::seconds(2)))
        << "counts after two seconds: " << Form->State().LChange;
    EXPECT_EQ(Form->ListBox1->TopIndex(), 150) << "near the same rows";
    EXPECT_EQ(Form->ListBox2->TopIndex(), 150);
    EXPECT_EQ(ShownDialogs(), 0) << "without asking";

    // The file goes away: its panel says so and the comparison stays.
    std::filesystem::remove(Dir / "b.txt");
    // The panel's text is waited for, as the counters do not change when the file goes and could
    // not show that the window noticed.
    EXPECT_TRUE(WaitUntil([this] { return !Form->FileProblemText(TSide::Right).empty(); }, std::chrono::seconds(2)));
    EXPECT_EQ(Narrow(Form->FileProblemText(TSide::Right)),
              "Not found: " + Narrow(b) + " - the rows are of the earlier comparison");
    EXPECT_EQ(Form->State().LChange, 2);
    EXPECT_EQ(Form->ListBox1->Items().Count(), 300);
    // And comes back.
    Write("b.txt", left);
    EXPECT_TRUE(WaitUntil([this] { return Form->State().LChange == 0; }, std::chrono::seconds(2)));
    EXPECT_TRUE(Form->FileProblemText(TSide::Right).empty());
    EXPECT_EQ(ShownDialogs(), 0);
}

TEST_F(FilesTest, TabStopsAndShownWhitespaceAreKeptAndWidenTheRows)
{
    OpenSized();
    Compare(Write("a.txt", "\t\tx\r\nshort\r\n"), Write("b.txt", "\t\tx\r\nshort\r\n"));
    // Holds only because the test's registry key starts out empty of an earlier choice.
    ASSERT_EQ(Form->TextLayout().TabWidth, 4) << "four columns at first";
    TTextMeasurer font(Form->ListBox1->Font());
    const int column = font.Width(u" ");
    const int four = Form->ListBox1->CharCount();
    Form->TabWidths.back()->Click();  // 8
    EXPECT_EQ(Form->TextLayout().TabWidth, 8);
    // CharCount is in pixels here. With tabs of 4 the "x" stands in column 8, with tabs of 8 in
    // column 16, so the widest row grows by 8 columns.
    EXPECT_EQ(Form->ListBox1->CharCount() - four, 8 * column) << "two tabs of four more columns each";
    EXPECT_TRUE(Form->TabWidths.back()->Checked());
    Form->ShowWhitespace1->Click();
    EXPECT_TRUE(Form->TextLayout().ShowWhitespace);
    EXPECT_TRUE(Form->ShowWhitespace1->Checked());
    // Kept for the next start.
    Close();
    // The registry key is still the same one, as only the window was closed, so the new window can
    // find what the old one kept.
    OpenSized();
    EXPECT_EQ(Form->TextLayout().TabWidth, 8);
    EXPECT_TRUE(Form->TextLayout().ShowWhitespace);
}

TEST_F(FilesTest, ADifferingCharacterAfterATabIsRedWhereItIsDrawn)
{
    OpenSized();
    // "ab\tc" against "ab\td": the tab takes columns 2 and 3, so the red
    // "c" is drawn in column 4 (of four) or 8 (of eight).
    Compare(Write("a.txt", "ab\tc\r\n"), Write("b.txt", "ab\td\r\n"));
    TTextMeasurer font(Form->ListBox1->Font());
    const int column = font.Width(u"x");
    const int h = Form->ListBox1->ItemHeight();
    const int gutter = font.Width(u"1") + 4;  // one row: its number's width and the padding
    // Takes a new picture at each call, so it sees the layout of that moment. It looks for pure
    // red in the first row, cell by cell; twelve cells reach past column 8, the farthest expected.
    const auto redColumns = [&] {
        auto picture = Picture(*Form->ListBox1);
        std::vector<int> columns;
        for (int c = 0; c < 12; ++c) {
            const int x = gutter + 2 + c * column;
            if (picture->Has(TRect{x, 0, x + column, h}, RGB(255, 0, 0)))
                columns.push_back(c);
        }
        return columns;
    };
    EXPECT_EQ(redColumns(), std::vector<int>{4}) << "tab width 4";
    Form->TabWidths.back()->Click();  // 8
    EXPECT_EQ(redColumns(), std::vector<int>{8}) << "tab width 8";
    // Shown whitespace: the tab's arrow in light grey, the red stays.
    Form->ShowWhitespace1->Click();
    EXPECT_EQ(redColumns(), std::vector<int>{8}) << "whitespace shown";
    auto picture = Picture(*Form->ListBox1);
    // The tab follows "ab", so its arrow is looked for in column 2, the first cell the tab covers.
    EXPECT_TRUE(picture->Has(TRect{gutter + 2 + 2 * column, 0, gutter + 2 + 3 * column, h}, RGB(150, 150, 150)))
        << "the tab's arrow";
}

TEST_F(FilesTest, TheListsFontIsFixedPitchEvenWhereTheNamedFontIsMissing)
{
    OpenSized();
    EXPECT_EQ(Form->ListBox1->Font().Pitch(), TFontPitch::Fixed);
    TFont missing;
    missing.Assign(Form->ListBox1->Font());
    missing.SetName(u"No Such Font Zwilix");
    TTextMeasurer font(missing);
    // In a proportional font "i" is much narrower than "W", and eight of each make the difference
    // plain.
    EXPECT_EQ(font.Width(u"iiiiiiii"), font.Width(u"WWWWWWWW")) << "a fixed-pitch stand-in";
}

TEST_F(FilesTest, TheWindowIsKeptInsideTheWorkArea)
{
    OpenSized();
    // The structure's size must be filled in before the call, or GetMonitorInfoW fails.
    MONITORINFO m{sizeof m};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Form->Handle(), MONITOR_DEFAULTTONEAREST), &m));
    const RECT work = m.rcWork;
    // The first window cannot fit by moving alone; it has to shrink as well. The second is small
    // enough, but as placed it would reach 540 pixels past the right edge and 430 past the bottom.
    const struct {
        const char* Name;
        int X, Y, Width, Height;
    } cases[] = {
        {"taller and wider than the work area", work.left - 50, work.top - 40,
         static_cast<int>(work.right - work.left) + 300, static_cast<int>(work.bottom - work.top) + 500},
        {"partly off to the right and below", static_cast<int>(work.right) - 100, static_cast<int>(work.bottom) - 50,
         640, 480},
    };
    for (const auto& c : cases) {
        SetWindowPos(Form->Handle(), nullptr, c.X, c.Y, c.Width, c.Height, SWP_NOZORDER | SWP_NOACTIVATE);
        Form->KeepOnScreen();
        RECT r;
        // Both rectangles are in screen coordinates and can be compared directly, also where the
        // work area does not begin at 0.
        GetWindowRect(Form->Handle(), &r);
        EXPECT_GE(r.left, work.left) << c.Name;
        EXPECT_GE(r.top, work.top) << c.Name;
        EXPECT_LE(r.right, work.right) << c.Name;
        EXPECT_LE(r.bottom, work.bottom) << c.Name;
    }
}

} // namespace
} // namespace zw::test
