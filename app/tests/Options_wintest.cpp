// How lines match, in the window: the menu's switches compare again and are
// kept, ignored differences are painted muted, and a long comparison runs
// behind a window that answers and can be cancelled.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "compare/Comparison.h"
#include "compare/DisplayRow.h"
#include "look/StatusColors.h"
#include "formmanager/FormManager_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <chrono>
#include <numeric>
#include <random>

namespace zw::test {
namespace {

// Each test sets matching options through a menu click, a call, the registry or the form's
// constructor, compares two small files and checks what follows in counts, rows, captions or
// painted pixels. Closing the form and opening it again stands for a restart, which is how stored
// options are told from those that hold for one run. Comparisons run in the background, so a test
// waits for the comparison before reading results, except where the running comparison is itself
// the subject. The fixture gives the stored settings a registry key of their own and removes it
// afterwards.
class OptionsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Set after the base SetUp, whose directory Path uses, and before a form opens and reads
        // its settings. The last eight characters of the path keep the keys of different test
        // directories apart.
        TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Options" + Path("").substr(Path("").size() - 8));
    }
    void TearDown() override
    {
        // The order matters: the form goes first so that it cannot write settings into a key
        // already deleted, and the key is deleted while RegistryKey still names it.
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
        TFormManager::SetRegistryKey(u"");
        MainFormTest::TearDown();
    }
    void Key(HWND target, WORD key)
    {
        PostMessageW(target, WM_KEYDOWN, key, 0);
        Application().ProcessMessages();
    }
    std::u16string PanelText(int i) { return Form->StatusBar1->Panels()[i]->Text(); }
    // The sum of all four counts, so 0 means that neither side has an added or changed line.
    int Differences()
    {
        const auto s = Form->State();
        return s.LAdd + s.LChange + s.RAdd + s.RChange;
    }
};

TEST_F(OptionsTest, MenuSwitchesCompareAgainStayNearAndAreKept)
{
    std::string left, right;
    for (int i = 0; i < 600; ++i) {
        left += "line " + std::to_string(i) + "\r\n";
        // Every 40th line is in capitals: 0, 40 and so on up to 560, which makes the 15 changed
        // lines expected below.
        right += (i % 40 == 0 ? "LINE " : "line ") + std::to_string(i) + "\r\n";
    }
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    Compare(Write("a.txt", left), Write("b.txt", right));
    ASSERT_EQ(Form->State().LChange, 15);
    // Scrolled well away from the top, so that a list reset by the new comparison would show.
    Form->ListBox1->SetTopIndex(300);
    Form->ListBox2->SetTopIndex(300);

    Form->IgnoreCase1->Click();
    Form->WaitForComparison();
    EXPECT_TRUE(Form->IgnoreCase1->Checked());
    EXPECT_EQ(Differences(), 0) << "compared again under the new option";
    EXPECT_EQ(PanelText(0), Path("a.txt"));
    EXPECT_EQ(Form->ListBox1->TopIndex(), 300) << "the same rows stay in view";
    EXPECT_EQ(Form->ListBox2->TopIndex(), 300);
    EXPECT_NE(Form->Caption().find(u"case"), std::u16string::npos) << "the option shows at a glance";

    // The whitespace rules exclude each other.
    Form->IgnoreAllSpace1->Click();
    // Clicked without waiting for the comparison the first click started; the wait below covers
    // the last choice.
    Form->IgnoreSpaceChange1->Click();
    Form->WaitForComparison();
    EXPECT_FALSE(Form->IgnoreAllSpace1->Checked());
    EXPECT_TRUE(Form->IgnoreSpaceChange1->Checked());

    Close();
    Open();
    EXPECT_TRUE(Form->IgnoreCase1->Checked()) << "restored at the next start";
    EXPECT_TRUE(Form->IgnoreSpaceChange1->Checked());
    EXPECT_EQ(Form->Options().Whitespace, TWhitespaceRule::IgnoreChange);
    EXPECT_FALSE(Form->IgnoreBlankLines1->Checked());

    // Switches of the command line hold for that run and are not stored.
    Close();
    // The options given here compare case and ignore blank lines, the reverse of what is stored
    // for both. The 15 changed lines therefore count again.
    Form = std::make_unique<TMainForm>(nullptr, std::vector<std::u16string>{Path("a.txt"), Path("b.txt")},
                                       Path(""), TMatchOptions{TWhitespaceRule::Compare, false, true});
    Form->DoCreate();
    Form->WaitForComparison();
    EXPECT_FALSE(Form->IgnoreCase1->Checked());
    EXPECT_TRUE(Form->IgnoreBlankLines1->Checked());
    EXPECT_EQ(Form->State().LChange, 15);
    Close();
    Open();
    // The stored choice is still on, so the run with its own options did not write over it.
    EXPECT_TRUE(Form->IgnoreCase1->Checked());
}

TEST_F(OptionsTest, StoredValuesOutsideTheirRangeStartWithTheDefaults)
{
    // The wstring copies the characters before the temporary key string is gone, so the lambda
    // below can keep using it.
    const std::wstring options =
        reinterpret_cast<const wchar_t*>((TFormManager::RegistryKey() + u"\\Options").c_str());
    const auto store = [&options](const wchar_t* name, DWORD value) {
        // A failed ASSERT in a lambda leaves only the lambda, so the test itself would go on after
        // a value could not be written.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, options.c_str(), name, REG_DWORD, &value, sizeof value),
                  ERROR_SUCCESS);
    };
    // One difference for each kind of option: a space in "a b", the case of "X" and a blank line
    // on the left only. If a wrong value switched one of them on, the count would fall.
    const std::string left = "a b\r\nX\r\n\r\n", right = "ab\r\nx\r\n";
    Open();
    Compare(Write("a.txt", left), Write("b.txt", right));
    const int exactly = Differences();
    ASSERT_GT(exactly, 0);
    ASSERT_EQ(Form->State().LChange, 2);
    Close();
    for (const DWORD wrong : {DWORD{4}, DWORD{7}, DWORD{99}, DWORD{0xFFFFFFFF}}) {
        SCOPED_TRACE(wrong);
        // Written while no form is open, so the next Open reads these values.
        store(L"Whitespace", wrong);
        store(L"IgnoreCase", wrong);
        store(L"IgnoreBlankLines", wrong);
        store(L"PlaceAsGit", wrong);
        store(L"ShowWhitespace", wrong);
        // 4 and 7 could pass for tab widths, so they are raised to 17 and 20; 99 and 0xFFFFFFFF
        // are over 16 already and are stored as they are.
        store(L"TabWidth", wrong > 16 ? wrong : wrong + 13);  // 17 and more, or -1
        Open();
        Compare(Path("a.txt"), Path("b.txt"));
        EXPECT_EQ(Form->Options(), TMatchOptions{}) << "compares exactly";
        EXPECT_EQ(Differences(), exactly) << "every difference counts";
        EXPECT_FALSE(Form->IgnoreAllSpace1->Checked());
        EXPECT_FALSE(Form->IgnoreCase1->Checked());
        EXPECT_FALSE(Form->IgnoreBlankLines1->Checked());
        EXPECT_FALSE(Form->PlaceAsGit1->Checked());
        EXPECT_FALSE(Form->ShowWhitespace1->Checked());
        EXPECT_EQ(Form->Caption().find(u"ignoring"), std::u16string::npos);
        // Goes through all the width entries, so a second checked one fails as well as a missing
        // default.
        for (TMenuItem* item : Form->TabWidths)
            EXPECT_EQ(item->Checked(), item->Tag() == kDefaultTabWidth) << item->Tag();
        Close();
    }
}

// A comment and its call removed between two blank lines: the documented
// placement removes the blank line above them, git's the one below.
TEST_F(OptionsTest, PlacingBlocksAsGitDoesMovesTheRowsAndIsKept)
{
    const std::string left = "int main()\r\n{\r\n\tinit();\r\n\r\n\t/* first */\r\n\tf();\r\n\r\n"
                             "\t/* then */\r\n\tg();\r\n}\r\n";
    const std::string right = "int main()\r\n{\r\n\tinit();\r\n\r\n\t/* then */\r\n\tg();\r\n}\r\n";
    // The left texts of the removed rows, in order.
    const auto removed = [this] {
        // Taken from the rows the left list really holds, so the order is the one on screen. The
        // texts are copied, because each decoded row lives for one pass of the loop only.
        std::vector<std::u16string> texts;
        for (int i = 0; i < Form->ListBox1->Items().Count(); ++i) {
            const TDisplayRow row = DecodeRow(Form->ListBox1->Items()[i]);
            if (row.Own.Status() == csRemoved)
                texts.emplace_back(row.Own.Text());
        }
        return texts;
    };
    using Texts = std::vector<std::u16string>;
    Open();
    Compare(Write("a.c", left), Write("b.c", right));
    EXPECT_FALSE(Form->PlaceAsGit1->Checked()) << "the documented placement at first";
    EXPECT_EQ(removed(), (Texts{u"", u"\t/* first */", u"\tf();"}));

    // Chosen as Windows delivers a menu choice: the item's command to the
    // window that owns the lists' menu, which runs it only when it is shown.
    ASSERT_EQ(Form->PlaceAsGit1->Caption(), u"Place blocks as git does");
    // The popup handler is called by hand, as no menu really opens in the test; the command sent
    // next relies on it having run.
    Form->PopupMenu1->OnPopup(Form->PopupMenu1);
    SendMessageW(Form->PopupMenu1->WindowHandle(), WM_COMMAND, Form->PlaceAsGit1->Command(), 0);
    Form->WaitForComparison();
    EXPECT_TRUE(Form->PlaceAsGit1->Checked());
    EXPECT_EQ(removed(), (Texts{u"\t/* first */", u"\tf();", u""})) << "compared again, the block moved down";
    // The left side's removed lines are counted in LAdd. Moving the block changes which blank line
    // is marked but not how many lines are.
    EXPECT_EQ(Form->State().LAdd, 3) << "the same lines removed";

    Close();
    Open();
    EXPECT_TRUE(Form->PlaceAsGit1->Checked()) << "restored at the next start";
    EXPECT_EQ(Form->Options().Placement, TPlacement::Readable);

    // --no-indent-heuristic on the command line holds for that run only.
    Close();
    // The default options are passed explicitly, and they win over the stored placement for this
    // form.
    Form = std::make_unique<TMainForm>(nullptr, std::vector<std::u16string>{Path("a.c"), Path("b.c")}, Path(""),
                                       TMatchOptions{});
    Form->DoCreate();
    Form->WaitForComparison();
    EXPECT_FALSE(Form->PlaceAsGit1->Checked());
    EXPECT_EQ(removed(), (Texts{u"", u"\t/* first */", u"\tf();"}));
    Close();
    Open();
    EXPECT_TRUE(Form->PlaceAsGit1->Checked());
}

TEST_F(OptionsTest, IgnoredDifferencesArePaintedMutedOnEqualRows)
{
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    // Set before the files are compared, so "WWWW" and "wwww" make an equal row from the start.
    Form->SetOptions(TMatchOptions{TWhitespaceRule::Compare, true, false});
    Compare(Write("a.txt", "WWWW\r\nsame\r\n"), Write("b.txt", "wwww\r\nsame\r\n"));
    ASSERT_EQ(Differences(), 0);
    EXPECT_EQ(PanelText(3), u"0");
    auto picture = Picture(*Form->ListBox1);
    const int h = Form->ListBox1->ItemHeight();
    // Only the first row is searched, the one whose texts differ in case.
    const TRect firstRow{0, 0, picture->Width(), h};
    EXPECT_TRUE(picture->Has(firstRow, kIgnoredCharColor)) << "the other case is shown, muted";
    EXPECT_FALSE(picture->Has(firstRow, kDifferingCharColor)) << "and not as a difference";
    EXPECT_FALSE(picture->Has(firstRow, kChangedColor)) << "an equal row has no status colour";
}

TEST_F(OptionsTest, ALongComparisonRunsBehindAWindowThatAnswersAndEscCancelsIt)
{
    Open();
    // A small finished comparison comes first, so that there is a result for the cancelled one to
    // leave in place.
    Compare(Write("a.txt", "one\r\ntwo\r\n"), Write("b.txt", "one\r\n2\r\n"));
    ASSERT_EQ(Form->State().LChange, 1);

    // Two orders of the same lines: the costliest kind of pair to align.
    std::vector<int> order(300000);
    std::iota(order.begin(), order.end(), 0);
    std::string left, right;
    for (int i : order)
        left += "line " + std::to_string(i) + "\r\n";
    // The fixed seed gives the same shuffled order on each run, so the amount of work does not
    // vary.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order)
        right += "line " + std::to_string(i) + "\r\n";
    Form->ComboBox1->SetText(Write("big1.txt", left));
    Form->ComboBox2->SetText(Write("big2.txt", right));

    const auto start = std::chrono::steady_clock::now();
    // Only starts the comparison and returns. The time limit would be broken if reading and
    // aligning 300000 lines were done before the return.
    Form->Compare();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000))
        << "Compare leaves the window at once";
    // The rest proves something only while the comparison is still running, so the test stops here
    // if it has already ended.
    ASSERT_TRUE(Form->Comparing());
    DWORD_PTR answer = 0;
    // WM_NULL asks for nothing and changes nothing; a result of 0 would mean that the window gave
    // no answer.
    EXPECT_NE(SendMessageTimeoutW(Form->Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 100, &answer), 0);

    Key(Form->ListBox1->Handle(), VK_ESCAPE);
    EXPECT_FALSE(Form->Comparing());
    // Handles whatever the cancelled comparison may still have posted, so that a late result would
    // show in the checks below.
    Application().ProcessMessages();
    EXPECT_EQ(Form->State().LChange, 1) << "the previous comparison stays";
    EXPECT_EQ(Form->ListBox1->Items().Count(), 2);
    EXPECT_EQ(PanelText(0), Path("a.txt"));
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, Path("a.txt"));

    // Closing the window while comparing ends the comparison with it.
    Form->Compare();
    ASSERT_TRUE(Form->Comparing());
    const auto closing = std::chrono::steady_clock::now();
    Close();
    // Closing has to cut the comparison short, not wait for it to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(1000));
}

} // namespace
} // namespace zw::test
