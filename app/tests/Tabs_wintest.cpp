// Tabs in one window: each comparison keeps its own files, rows, view and
// edits; a view of another document gets the area and the keys the window
// leaves; the strip shows from the second tab on; closing asks once.

#include <gtest/gtest.h>

#include "app/tests/MainFormFixture_win.h"

#include "base/Unicode.h"
#include "compare/Comparison.h"
#include "formmanager/FormManager_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TabStrip_win.h"
#include "view/ScrollControl_win.h"

#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace zw::test {
namespace {

// Lines count from 1, as does changedAt; the default -1 matches none, so two calls with the same n
// give equal files. Lines(300, 200) differs from Lines(300) in its 200th line alone, which is row
// 199 of a list.
std::string Lines(int n, int changedAt = -1)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i == changedAt ? "CHANGED " : "line ") + std::to_string(i) + "\r\n";
    return s;
}

// A view of another document as the window sees one: what it was told.
class TFakeView : public TDocumentView {
public:
    // The box is a real control inside the host's area, so placing and showing act on an actual
    // window. It has no owner and belongs to the view, and it starts hidden until the window calls
    // Show.
    explicit TFakeView(TDocumentHost& host) : FBox(std::make_unique<TScrollBox>(nullptr))
    {
        FBox->SetParent(&host.Parent());
        FBox->SetVisible(false);
    }
    std::u16string TabText() const override { return u"fake view"; }
    std::u16string TabTip() const override { return u"the fake's tip"; }
    std::u16string Caption() const override { return u"fake caption"; }
    std::u16string StatusText() const override { return u"fake status"; }
    void SetBounds(const RECT& area) override
    {
        // Kept as received, so that a test can compare the edges exactly; the control itself takes
        // a width and a height instead of right and bottom.
        Bounds = area;
        FBox->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
    void Show(bool shown) override
    {
        Shown = shown;
        FBox->SetVisible(shown);
    }
    void Focus() override { ++Focused; }
    bool Key(WORD key, std::uint8_t mods) override
    {
        // Records the key and claims it by returning true. A key missing from this list was
        // therefore kept by the window.
        Keys.push_back({key, mods});
        return true;
    }
    bool MayClose() override
    {
        // Counted before answering, so a refused close shows up as well as a granted one.
        ++Asked;
        return MayCloseAnswer;
    }
    bool Modified() const override { return false; }
    void PaletteChanged() override {}
    void ScaleChanged() override {}

    RECT Bounds{};
    bool Shown = false;
    int Focused = 0, Asked = 0;
    bool MayCloseAnswer = true;
    std::vector<std::pair<WORD, std::uint8_t>> Keys;

private:
    std::unique_ptr<TScrollBox> FBox;
};

class TabsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The last eight characters of the test's own folder make the key its own, so settings
        // stored by one test don't reach another. The base set-up has to run first, and the path
        // must have at least eight characters or substr throws.
        TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Tabs" + Path("").substr(Path("").size() - 8));
    }
    void TearDown() override
    {
        // The window goes first, so that anything it stores while closing is removed with the key.
        // The key must be deleted before its name is replaced, since RegistryKey() supplies the
        // name to delete.
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
        TFormManager::SetRegistryKey(u"");
        MainFormTest::TearDown();
    }
    void OpenSized(std::vector<std::u16string> args = {})
    {
        Open(std::move(args));
        // A fixed client size makes row positions and control offsets comparable within a test and
        // after reopening.
        Form->SetClientWidth(999);
        Form->SetClientHeight(434);
        // Replaces the message box: the question is recorded and answered at once. Answer is read
        // at the time of the call, so a test can change it between two closes of the same window.
        Form->SetAsk([this](const std::u16string& text, UINT) {
            Asked.push_back(text);
            return Answer;
        });
    }
    // Until no tab says its comparison runs.
    void WaitForTabs()
    {
        // After 30 seconds the wait simply returns; the expectations that follow then report the
        // failure instead of the test hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            bool running = false;
            // Looks at the text of every tab, so a comparison running in a hidden tab is waited
            // for as well as the shown one.
            for (int i = 0; i < Form->TabStrip1->Count(); ++i)
                running |= Form->TabStrip1->Text(i).find(u"comparing") != std::u16string::npos;
            if (!running || std::chrono::steady_clock::now() > end)
                return;
            // The window lives on this thread, so its messages are handled only if the loop
            // dispatches them; sleeping alone would let the tab texts stand still.
            PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<std::u16string> Asked;
    int Answer = IDNO;
};

TEST_F(TabsTest, EachTabKeepsItsFilesRowsViewAndEdits)
{
    const std::u16string a1 = Write("a1.txt", Lines(300)), a2 = Write("a2.txt", Lines(300, 200));
    const std::u16string b1 = Write("b1.txt", "one\r\ntwo\r\n"), b2 = Write("b2.txt", "one\r\nTWO\r\nthree\r\n");
    OpenSized({a1, a2});
    // Moves far from the top so that the restored position can't be mistaken for a fresh view's
    // row 0; the assertion below makes sure of it.
    Form->GoToLine(TSide::Left, 150);
    const int top = Form->ListBox1->TopIndex(), selected = Form->ListBox1->ItemIndex();
    ASSERT_GT(top, 100);

    Form->OpenPair(b1, b2, {}, {});
    Form->WaitForComparison();
    ASSERT_EQ(Form->TabCount(), 2u);
    EXPECT_EQ(Form->ActiveTab(), 1u);
    EXPECT_EQ(Form->ComboBox1->Text(), b1);
    // Three rows although the left file has two lines: "three" exists only on the right, and the
    // left list shows a blank row beside it.
    EXPECT_EQ(Form->ListBox1->Items().Count(), 3);
    EXPECT_EQ(Form->TabStrip1->Text(0), u"a1.txt - a2.txt");
    EXPECT_EQ(Form->TabStrip1->Text(1), u"b1.txt - b2.txt");
    EXPECT_EQ(Form->TabStrip1->Tip(1), b1 + u"\n" + b2);

    // An edit in the second tab stays there.
    Form->ListBox1->SetItemIndex(0);
    // Both lists stand on the first row, "one", before the left line is deleted. The change lives
    // in memory: b1 is read twice below and still has both lines.
    Form->ListBox2->SetItemIndex(0);
    Form->DeleteLine(TSide::Left);
    Form->WaitForSettled();
    ASSERT_TRUE(Form->Modified(TSide::Left));
    EXPECT_EQ(Form->TabStrip1->Text(1), u"b1.txt - b2.txt *");

    Form->SelectTab(0);
    EXPECT_EQ(Form->ComboBox1->Text(), a1);
    EXPECT_EQ(Form->ComboBox2->Text(), a2);
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, a1);
    EXPECT_EQ(Form->ListBox1->Items().Count(), 300);
    EXPECT_EQ(Form->ListBox1->TopIndex(), top);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), selected);
    // One changed line belongs to the first pair; the second pair's counts must not have followed
    // the switch.
    EXPECT_EQ(Form->State().LChange, 1);
    EXPECT_FALSE(Form->Modified(TSide::Left));
    EXPECT_EQ(Form->Caption().find(u"changed"), std::u16string::npos) << Utf16ToUtf8(Form->Caption());
    EXPECT_EQ(Form->TabStrip1->Text(0), u"a1.txt - a2.txt");

    Form->StepTab(1);
    EXPECT_EQ(Form->ActiveTab(), 1u);
    EXPECT_TRUE(Form->Modified(TSide::Left));
    // The row itself remains, because the right file still has "one"; only its left half is
    // absent.
    EXPECT_FALSE(Form->Comparison()->Rows().Line(TSide::Left, 0).Present) << "the deleted line is still gone";
    EXPECT_NE(Form->Caption().find(u"left file changed"), std::u16string::npos) << Utf16ToUtf8(Form->Caption());
    EXPECT_EQ(Read(b1), "one\r\ntwo\r\n");

    // Closing the changed tab asks; No drops the change and the tab.
    Answer = IDCANCEL;
    // Cancel keeps the tab and its edit, No discards both. Each attempt puts its own question,
    // hence two entries in Asked.
    EXPECT_FALSE(Form->CloseTab(1));
    EXPECT_EQ(Form->TabCount(), 2u);
    Answer = IDNO;
    EXPECT_TRUE(Form->CloseTab(1));
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Form->TabCount(), 1u);
    EXPECT_FALSE(Form->TabStrip1->Visible());
    // The control's flag and the actual window are checked separately, since one could change
    // without the other.
    EXPECT_FALSE(IsWindowVisible(Form->TabStrip1->Handle()));
    EXPECT_EQ(Form->ComboBox1->Text(), a1);
    EXPECT_EQ(Read(b1), "one\r\ntwo\r\n");
}

TEST_F(TabsTest, AComparisonEndingInAHiddenTabIsThatTabs)
{
    // Long enough to end after the window went on to another tab.
    const std::u16string a1 = Write("a1.txt", Lines(400000)), a2 = Write("a2.txt", Lines(400000, 7));
    const std::u16string b1 = Write("b1.txt", "x\r\n"), b2 = Write("b2.txt", "y\r\n");
    OpenSized();
    Form->ComboBox1->SetText(a1);
    Form->ComboBox2->SetText(a2);
    // Started without waiting, so that the next call opens its tab while this comparison still
    // runs.
    Form->Compare();
    Form->OpenPair(b1, b2, {}, {});
    // Waits for the hidden tab too; the shown pair of one-line files says nothing about when the
    // long one is done.
    WaitForTabs();
    EXPECT_EQ(Form->ListBox1->Items().Count(), 1) << "the shown tab keeps its own rows";
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, b1);
    Form->SelectTab(0);
    // Stops here if the result never reached its tab, as the next line goes through the pointer.
    ASSERT_TRUE(Form->Comparison());
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, a1);
    EXPECT_EQ(Form->ListBox1->Items().Count(), 400000);
    EXPECT_EQ(Form->State().LChange, 1);
    EXPECT_EQ(Form->TabStrip1->Text(0), u"a1.txt - a2.txt");
}

TEST_F(TabsTest, TheStripShowsFromTheSecondTabOrAlwaysByChoice)
{
    const std::u16string a = Write("a.txt", "a\r\n"), b = Write("b.txt", "b\r\n");
    OpenSized({a, b});
    // Positions with a single tab and no strip are the baseline for the checks that follow.
    const int boxTop = Form->ComboBox1->Top(), listTop = Form->ListBox1->Top();
    EXPECT_FALSE(Form->TabStrip1->Visible());

    Form->NewComparison();
    ASSERT_TRUE(Form->TabStrip1->Visible());
    EXPECT_EQ(Form->TabStrip1->Text(1), u"New comparison");
    EXPECT_EQ(Form->ComboBox1->Text(), u"");
    EXPECT_EQ(Form->ListBox1->Items().Count(), 0);
    const int stripBottom = Form->TabStrip1->Top() + Form->TabStrip1->Height();
    // The controls move down by exactly the strip's height, so hiding it has to bring them back to
    // boxTop.
    EXPECT_EQ(Form->ComboBox1->Top(), boxTop + Form->TabStrip1->Height());
    EXPECT_EQ(Form->ListBox1->Top(), listTop + Form->TabStrip1->Height());
    EXPECT_GE(Form->ComboBox1->Top(), stripBottom);

    EXPECT_TRUE(Form->CloseTab(1));
    EXPECT_FALSE(Form->TabStrip1->Visible());
    EXPECT_EQ(Form->ComboBox1->Top(), boxTop);

    // Always, by the menu's choice, kept for the next start.
    Form->RunCommand(TCommandId::AlwaysShowTabs);
    EXPECT_TRUE(Form->TabStrip1->Visible());
    // The registry key stays in place until TearDown, so the second window can read what the first
    // one stored. It holds one tab again, which shows that the choice and not the tab count brings
    // up the strip.
    Close();
    OpenSized({a, b});
    EXPECT_TRUE(Form->AlwaysShowTabs());
    EXPECT_TRUE(Form->TabStrip1->Visible());
    EXPECT_EQ(Form->ComboBox1->Top(), boxTop + Form->TabStrip1->Height());
}

// A drop as the shell hands it over: the names after a DROPFILES header.
HGLOBAL DropOf(const std::vector<std::u16string>& names)
{
    // Starts at 1 for the extra zero that ends the whole list; each name adds its length and its
    // own zero. Names of 5 and 7 characters need 1 + 6 + 8 = 15.
    size_t chars = 1;
    for (const auto& n : names)
        chars += n.size() + 1;
    // GHND gives a movable block filled with zeros. The loop below relies on that: it copies only
    // the characters, and the terminators are the zeros it steps over.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
    // The offset from the start of the block to the first name; fWide tells the reader that the
    // names are UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* p = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& n : names) {
        std::memcpy(p, n.data(), n.size() * sizeof(char16_t));
        p += n.size() + 1;
    }
    GlobalUnlock(h);
    // Not freed here: by the shell's convention the window that receives WM_DROPFILES releases the
    // block.
    return h;
}

TEST_F(TabsTest, TwoFilesDroppedOnTheStripOpenATab)
{
    const std::u16string a = Write("a.txt", "a\r\n"), b = Write("b.txt", "b\r\n"), c = Write("c.txt", "c\r\n");
    OpenSized({a, b});
    // A second tab brings up the strip, which is hidden for a single one, so the drops land on a
    // visible target.
    Form->NewComparison();
    const HWND strip = Form->TabStrip1->Handle();
    SendMessageW(strip, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({c})), 0);
    EXPECT_EQ(Form->TabCount(), 2u) << "one file is no pair";
    // The order of the names decides the sides: c goes left, a goes right. The pair gets a third
    // tab even though the active one is still empty.
    SendMessageW(strip, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({c, a})), 0);
    Form->WaitForComparison();
    ASSERT_EQ(Form->TabCount(), 3u);
    EXPECT_EQ(Form->ActiveTab(), 2u);
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, c);
    EXPECT_EQ(Form->Comparison()->File(TSide::Right).Name, a);
}

TEST_F(TabsTest, AViewTakesTheAreaBelowTheStripAndTheKeysTheWindowLeaves)
{
    const std::u16string a = Write("a.txt", "a\r\n"), b = Write("b.txt", "b\r\n");
    OpenSized({a, b});
    auto owned = std::make_unique<TFakeView>(*Form);
    // The window takes ownership in OpenView; this reference serves to inspect the view and must
    // not be used once its tab has been closed.
    TFakeView& view = *owned;
    Form->OpenView(std::move(owned));
    ASSERT_EQ(Form->TabCount(), 2u);
    EXPECT_TRUE(view.Shown);
    EXPECT_GE(view.Focused, 1);
    for (TControl* c : std::initializer_list<TControl*>{Form->ComboBox1, Form->ListBox1, Form->ListBox2,
                                                         Form->ScrollBox1, Form->SpeedButton3})
        EXPECT_FALSE(c->Visible()) << std::string(c->Name().begin(), c->Name().end());
    // From the strip's lower edge to the top of the status bar, over the full client width.
    const RECT area{0, Form->TabStrip1->Top() + Form->TabStrip1->Height(), Form->ClientWidth(),
                    Form->ClientHeight() - Form->StatusBar1->Height()};
    EXPECT_TRUE(EqualRect(&view.Bounds, &area)) << view.Bounds.top << " " << view.Bounds.bottom;
    EXPECT_EQ(Form->Caption(), u"Zwilix 1.0 - fake caption");
    EXPECT_EQ(Form->TabStrip1->Text(1), u"fake view");
    EXPECT_FALSE(Form->CommandEnabled(TCommandId::NextDifference)) << "a comparison's command";
    Form->SetClientHeight(500);
    EXPECT_EQ(view.Bounds.bottom, 500 - Form->StatusBar1->Height()) << "resized with the window";
    // The view's status is one text and has the whole bar, not the first
    // of a comparison's seven panels.
    EXPECT_GE(Form->StatusBar1->PanelRect(0).Width(), Form->ClientWidth() - 30);

    // F7 is the view's; Ctrl+Tab the window's.
    WORD key = VK_F7;
    Form->FormShortCut(Form.get(), key, 0);
    key = 'K';
    Form->FormShortCut(Form.get(), key, ssCtrl | ssShift);
    ASSERT_EQ(view.Keys.size(), 2u);
    EXPECT_EQ(view.Keys[0], std::make_pair(WORD(VK_F7), std::uint8_t(0)));
    // The modifiers arrive translated: the form is given ssCtrl and ssShift, the view sees kCtrl
    // and kShift.
    EXPECT_EQ(view.Keys[1], std::make_pair(WORD('K'), std::uint8_t(kCtrl | kShift)));
    key = VK_TAB;
    // The window takes this key before the view is asked, so the list of keys doesn't grow.
    // Stepping on from the last tab wraps round to the first.
    Form->FormShortCut(Form.get(), key, ssCtrl);
    EXPECT_EQ(view.Keys.size(), 2u);
    EXPECT_EQ(Form->ActiveTab(), 0u);
    EXPECT_FALSE(view.Shown);
    EXPECT_TRUE(Form->ListBox1->Visible());
    EXPECT_EQ(Form->ComboBox1->Text(), a);
    EXPECT_EQ(Form->Caption(), u"Zwilix 1.0");
    EXPECT_LT(Form->StatusBar1->PanelRect(0).Width(), Form->ClientWidth() / 3) << "the comparison's panels again";

    // Closing asks the view; what it sets is the program's exit code.
    view.MayCloseAnswer = false;
    // The view's refusal is final: the tab stays, and the view has been asked exactly once.
    EXPECT_FALSE(Form->CloseTab(1));
    EXPECT_EQ(Form->TabCount(), 2u);
    view.SetBounds(RECT{});  // still there to be told
    EXPECT_EQ(view.Asked, 1);
    Form->SetExitCode(3);
    EXPECT_EQ(Form->ExitCode(), 3);
    view.MayCloseAnswer = true;
    EXPECT_TRUE(Form->CloseTab(1));
    EXPECT_EQ(Form->TabCount(), 1u);
    EXPECT_FALSE(Form->TabStrip1->Visible());
}

TEST_F(TabsTest, TwoFoldersComparedFromTheBoxesTakeTheEmptyTabTheyWereChosenIn)
{
    const std::u16string a = Write("a.txt", "a\r\n"), b = Write("b.txt", "b\r\n");
    // Each folder gets a file of the same name with different content, so the two sides have
    // something to compare.
    for (const char* side : {"l", "r"}) {
        std::filesystem::create_directory(Dir / side);
        Write(std::string(side) + "/x.txt", side);
    }
    OpenSized({a, b});
    // The new tab is empty and active, so the folders' view replaces it and the count stays at 2.
    Form->RunCommand(TCommandId::NewComparison);
    ASSERT_EQ(Form->TabCount(), 2u);
    Form->ComboBox1->SetText(Path("l"));
    Form->ComboBox2->SetText(Path("r"));
    Form->RunCommand(TCommandId::Compare);
    EXPECT_EQ(Form->TabCount(), 2u) << "no empty comparison left beside the folders";
    EXPECT_EQ(Form->ActiveTab(), 1u);
    EXPECT_FALSE(Form->ListBox1->Visible()) << "the folders' view in front";

    // A tab holding a comparison stays: the folders open beside it.
    Form->SelectTab(0);
    ASSERT_TRUE(Form->ListBox1->Visible());
    Form->ComboBox1->SetText(Path("l"));
    Form->ComboBox2->SetText(Path("r"));
    Form->RunCommand(TCommandId::Compare);
    EXPECT_EQ(Form->TabCount(), 3u);
    // Both tabs show the same two folders, so their texts agree: comparing them again opened
    // another tab instead of going back to the first one.
    EXPECT_EQ(Form->TabStrip1->Text(1), Form->TabStrip1->Text(2));
}

TEST_F(TabsTest, AViewOpenedInAnEmptyWindowTakesItsOnlyTab)
{
    OpenSized();
    // The window's single tab holds no comparison, so the view replaces it; with the count still
    // at 1, the strip stays hidden.
    Form->OpenView(std::make_unique<TFakeView>(*Form));
    EXPECT_EQ(Form->TabCount(), 1u);
    EXPECT_FALSE(Form->TabStrip1->Visible());
    EXPECT_FALSE(Form->ListBox1->Visible());
    // Ctrl+T still opens a comparison beside it.
    Form->RunCommand(TCommandId::NewComparison);
    EXPECT_EQ(Form->TabCount(), 2u);
    EXPECT_TRUE(Form->ListBox1->Visible());
}

TEST_F(TabsTest, ClosingTheWindowAsksOnceForEveryChangedDocument)
{
    const std::u16string a1 = Write("a1.txt", "a\r\nb\r\n"), a2 = Write("a2.txt", "a\r\nB\r\n");
    const std::u16string b1 = Write("b1.txt", "x\r\ny\r\n"), b2 = Write("b2.txt", "x\r\nY\r\n");
    OpenSized({a1, a2});
    Form->OpenPair(b1, b2, {}, {});
    Form->WaitForComparison();
    EXPECT_TRUE(Form->MayCloseAll()) << "nothing changed: nothing asked";
    EXPECT_TRUE(Asked.empty());
    // Row 1 is the differing one in both pairs. The side passed to CopyDifference is the one
    // written to, so the right files take over "b" and "y", and each tab ends up with one unsaved
    // document.
    for (size_t tab : {0u, 1u}) {
        Form->SelectTab(tab);
        Form->ListBox1->SetItemIndex(1);
        Form->ListBox2->SetItemIndex(1);
        Form->CopyDifference(TSide::Right);
        Form->WaitForSettled();
    }
    Answer = IDCANCEL;
    // One question covers both documents and names their number. Cancel leaves both changed, so
    // the next call has to ask again.
    EXPECT_FALSE(Form->MayCloseAll());
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(u"2 documents"), std::u16string::npos);
    // Yes saves each.
    Answer = IDYES;
    // A single Yes saves the hidden tab's file along with the shown one's; the two files read
    // below prove it.
    EXPECT_TRUE(Form->MayCloseAll());
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Read(a2), "a\r\nb\r\n");
    EXPECT_EQ(Read(b2), "x\r\ny\r\n");
}

} // namespace
} // namespace zw::test
