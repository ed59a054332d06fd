// The merge view in a real window, held by a bare host: the keys a host
// passes on resolve conflicts, edit the result and save it; the rows are
// painted in their origins' colours; screen readers hear the steps and the
// rows' origins; the lists stay on one row.

#include "look/MergeColors.h"
#include "ui/Accessible_win.h"
#include "text/tests/TestFiles.h"
#include "ui/Forms_win.h"
#include "ui/tests/WinTestSupport_win.h"
#include "view/MergeView_win.h"
#include "view/ScrollControl_win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

namespace zw {
namespace {

using test::ReadBytes;
using test::TSurface;
using test::TTempDir;
using test::WriteBytes;

class THost final : public TDocumentHost {
public:
    THost()
    {
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetPosition(TPosition::poDesigned);
        FForm->SetBounds(0, 0, 900, 500);
        FForm->Show();
    }
    TWinControl& Parent() override { return *FForm; }
    void OpenComparison(const std::u16string&, const std::u16string&, const std::vector<std::u16string>&, bool,
                        bool) override
    {
    }
    void ViewChanged(TDocumentView&) override { ++Changes; }
    TAnswer Ask(const TQuestion& q) override
    {
        Asked.push_back(q.Text);
        if (Answers.empty())
            return TAnswer::Cancel;
        const TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    const TPalette& Palette() const override { return kLightPalette; }
    TScale Scale() const override { return {}; }
    void SetExitCode(int code) override { ExitCode = code; }
    void Say(const std::u16string&) override {}  // the view says its own

    std::vector<std::u16string> Asked;
    std::deque<TAnswer> Answers;
    int Changes = 0, ExitCode = 0;

private:
    std::unique_ptr<TForm> FForm;
};

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// What a list's accessible object calls a row.
std::string RowName(HWND list, int row)
{
    IAccessible* object = nullptr;
    if (AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                   reinterpret_cast<void**>(&object)) != S_OK)
        return "(no object)";
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = row + 1;
    BSTR name = nullptr;
    std::string out = "(no name)";
    if (object->get_accName(child, &name) == S_OK && name) {
        out.clear();
        for (const wchar_t* p = name; *p; ++p)
            out += static_cast<char>(*p);
        SysFreeString(name);
    }
    object->Release();
    return out;
}

constexpr std::uint8_t kCtrl = 1, kShift = 2, kAlt = 4;

// Two conflicts (lines 2 and 7) and a change of REMOTE's alone (line 11).
struct TMergeFixture : ::testing::Test {
    TTempDir Dir;
    std::u16string L = Dir.File(u"local.txt"), B = Dir.File(u"base.txt"), R = Dir.File(u"remote.txt"),
                   Out = Dir.File(u"merged.txt");
    THost Host;
    std::unique_ptr<TMergeView> View;

    TMergeFixture()
    {
        WriteBytes(B, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n");
        WriteBytes(L, "a\nL1\nc\nd\ne\nf\nL2\nh\ni\nj\nk\n");
        WriteBytes(R, "a\nR1\nc\nd\ne\nf\nR2\nh\ni\nj\nK\n");
        WriteBytes(Out, "as git left it\n");
    }
    void SetUp() override
    {
        View = std::make_unique<TMergeView>(Host, TMergeViewSettings{});
        View->SetBounds(RECT{0, 0, 880, 460});
        View->Open({L, B, R}, {u"ours", u"base", u"theirs"}, Out);
        for (int i = 0; i < 500 && !View->Document().Result(); ++i) {
            test::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(View->Document().Result(), nullptr);
        test::PumpMessages();
    }
    void Key(WORD key, std::uint8_t mods = 0)
    {
        EXPECT_TRUE(View->Key(key, mods)) << key;
        test::PumpMessages();
    }
    void Reopen(std::string_view base, std::string_view local, std::string_view remote)
    {
        View.reset();
        WriteBytes(B, base), WriteBytes(L, local), WriteBytes(R, remote);
        SetUp();
    }
    HWND List(TMergeColumn column) const { return View->ListHandle(column); }
    HWND FocusedList() const
    {
        View->Focus();
        return GetFocus();
    }
};

TEST_F(TMergeFixture, KeysResolveEditAndSave)
{
    TMergeDocument& doc = View->Document();
    EXPECT_EQ(Host.ExitCode, 1);
    // The first conflict is selected at once and heard.
    EXPECT_EQ(doc.Current(), 0u);
    Key(VK_F8);
    EXPECT_EQ(Narrow(View->Announced()), "Conflict 2 of 2, lines 11 to 15");
    Key(VK_F8, kShift);
    EXPECT_EQ(Narrow(View->Announced()), "Conflict 1 of 2, lines 2 to 6");
    EXPECT_EQ(Narrow(View->StatusText()), "Conflict 1 of 2, lines 2 to 6 | 2 conflicts left");
    Key(VK_LEFT, kAlt);
    EXPECT_EQ(Narrow(View->StatusText()), "Conflict 1 of 2, line 2 | 1 conflict left");
    // F8 passes over the resolved conflict; Alt+Down takes both.
    Key(VK_F8);
    Key(VK_DOWN, kAlt | kShift);
    EXPECT_EQ(Narrow(View->StatusText()), "Conflict 2 of 2, lines 7 to 8 | No conflicts left");
    Key(VK_F8);
    EXPECT_EQ(Narrow(View->Announced()), "No conflicts left");
    // F2 edits the selected line (REMOTE's R2) in place; Enter keeps it.
    Key(VK_F2);
    const HWND editor = GetFocus();
    ASSERT_NE(editor, FocusedList());
    SetWindowTextW(editor, L"edited");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    test::PumpMessages();
    EXPECT_TRUE(View->Modified());
    EXPECT_EQ(Narrow(View->TabText()), "Merge: merged.txt*");
    // Ctrl+Enter opens a new line after it; Esc drops it.
    Key(VK_RETURN, kCtrl);
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    test::PumpMessages();
    // Down in the list, as it goes there; then delete the line (L2),
    // undo, redo.
    EXPECT_FALSE(View->Key(VK_DOWN, 0));
    SendMessageW(FocusedList(), WM_KEYDOWN, VK_DOWN, 0);
    test::PumpMessages();
    Key(VK_DELETE);
    Key('Z', kCtrl);
    Key('Y', kCtrl);
    Key('S', kCtrl);
    EXPECT_EQ(ReadBytes(Out), "a\nL1\nc\nd\ne\nf\nedited\nh\ni\nj\nK\n");
    EXPECT_FALSE(View->Modified());
    EXPECT_EQ(Host.ExitCode, 0);
    EXPECT_TRUE(View->MayClose());
    EXPECT_TRUE(Host.Asked.empty());
}

TEST_F(TMergeFixture, RowsPaintedInTheirOriginsColoursAndNamedForReaders)
{
    // Row 1 holds the first conflict's "<<<<<<<" line in the result.
    const auto pixelOf = [&](HWND list, int row) {
        RECT client;
        GetClientRect(list, &client);
        TSurface s(client.right, client.bottom);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
        return s.Pixel(client.right - 4, row * 19 + 9);
    };
    const HWND result = List(TMergeColumn::Result);
    const auto color = [](TLineOrigin o) { return static_cast<COLORREF>(*OriginColor(kLightPalette, o)); };
    EXPECT_EQ(pixelOf(result, 1), color(TLineOrigin::Conflict));
    EXPECT_EQ(pixelOf(List(TMergeColumn::Local), 1), color(TLineOrigin::Conflict));
    EXPECT_EQ(pixelOf(result, 0), GetSysColor(COLOR_WINDOW));
    Key(VK_RIGHT, kAlt);
    EXPECT_EQ(pixelOf(result, 1), color(TLineOrigin::Remote));
    // REMOTE's "R1" differs from BASE's "b" on its row character by
    // character; the unchanged "a" has nothing marked.
    const auto marked = [&](HWND list, int row) {
        RECT client;
        GetClientRect(list, &client);
        TSurface s(client.right, client.bottom);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
        for (int y = row * 19; y < row * 19 + 19; ++y)
            for (int x = 0; x < client.right; ++x)
                if (s.Pixel(x, y) == static_cast<COLORREF>(kLightPalette.DifferingChar))
                    return true;
        return false;
    };
    EXPECT_TRUE(marked(result, 1));
    EXPECT_FALSE(marked(result, 0));
    // REMOTE's own change at the end, in both REMOTE and the result.
    Key(VK_F7);
    EXPECT_EQ(Narrow(View->Announced()), "Conflict 2 of 2, lines 7 to 11");
    Key(VK_F7);
    EXPECT_EQ(View->SelectedRow(), static_cast<int>(View->Rows().RowCount()) - 1);
    EXPECT_EQ(Narrow(View->Announced()), "Line 15, from REMOTE: K");
    const HWND remote = List(TMergeColumn::Remote);
    EXPECT_EQ(pixelOf(remote, View->SelectedRow() - GetScrollPos(remote, SB_VERT)), color(TLineOrigin::Remote));
    // What readers hear of rows: the origin in the result, what the merge
    // did in an input, and a filler.
    const std::pair<TMergeColumn, int> named[] = {{TMergeColumn::Result, 0}, {TMergeColumn::Result, 1},
                                                  {TMergeColumn::Local, 1}, {TMergeColumn::Local, 6},
                                                  {TMergeColumn::Local, 7}, {TMergeColumn::Result, 7}};
    const char* expected[] = {"Line 1, unchanged: a", "Line 2, from REMOTE: R1", "Line 2, conflict: L1",
                              "Line 7, conflict: L2", "no line", "Line 8, conflict: L2"};
    for (size_t k = 0; k < std::size(named); ++k)
        EXPECT_EQ(RowName(List(named[k].first), named[k].second), expected[k]);
    // Ctrl+B shows BASE as a fourth list, and hides it.
    EXPECT_FALSE(IsWindowVisible(List(TMergeColumn::Base)));
    Key('B', kCtrl);
    EXPECT_TRUE(View->BaseShown());
    EXPECT_TRUE(IsWindowVisible(List(TMergeColumn::Base)));
    Key('B', kCtrl);
    EXPECT_FALSE(IsWindowVisible(List(TMergeColumn::Base)));
}

// Scrolling one list by its scroll bar or the keys moves the others with it.
TEST_F(TMergeFixture, ListsScrollTogether)
{
    std::string base, local, remote;
    for (int i = 0; i < 300; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        base += line, local += i == 150 ? "ours\n" : line, remote += i == 150 ? "theirs\n" : line;
    }
    Reopen(base, local, remote);
    const auto top = [](HWND list) { return GetScrollPos(list, SB_VERT); };
    for (const TMergeColumn source : {TMergeColumn::Local, TMergeColumn::Remote}) {
        SendMessageW(List(source), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        test::PumpMessages();
        EXPECT_GT(top(List(source)), 0);
        for (const TMergeColumn other : {TMergeColumn::Local, TMergeColumn::Result, TMergeColumn::Remote})
            EXPECT_EQ(top(List(other)), top(List(source)));
    }
    SendMessageW(List(TMergeColumn::Result), WM_KEYDOWN, VK_END, 0);
    test::PumpMessages();
    EXPECT_EQ(top(List(TMergeColumn::Local)), top(List(TMergeColumn::Result)));
}

// The first conflict is selected when the merge is shown, also at the very
// first line; F8 past the last open one says so.
TEST_F(TMergeFixture, TheFirstConflictIsSelectedAtOnce)
{
    Reopen("a\nb\nc\nd\ne\nf\n", "L\nb\nc\nd\ne\nf\n", "R\nb\nc\nd\ne\nF\n");
    EXPECT_EQ(View->Document().Current(), 0u);
    EXPECT_EQ(View->SelectedRow(), 0);
    EXPECT_EQ(Narrow(View->Announced()), "Conflict 1 of 1, lines 1 to 5");
    Key(VK_F8);
    EXPECT_EQ(Narrow(View->Announced()), "No more conflicts");
    EXPECT_EQ(View->SelectedRow(), 0);
}

TEST_F(TMergeFixture, ClosingWithConflictsLeftAsksAndAnEditOfAConflictIsRefused)
{
    // The selection is in the open first conflict: F2 and Delete change nothing.
    Key(VK_F2);
    EXPECT_EQ(GetFocus(), FocusedList());
    Key(VK_DELETE);
    EXPECT_FALSE(View->Modified());
    Host.Answers = {TAnswer::No};
    EXPECT_FALSE(View->MayClose());
    ASSERT_EQ(Host.Asked.size(), 1u);
    EXPECT_NE(Narrow(Host.Asked[0]).find("2 conflicts left"), std::string::npos);
    EXPECT_EQ(ReadBytes(Out), "as git left it\n");
    EXPECT_EQ(View->Document().ExitCode(), 1);
}

} // namespace
} // namespace zw
