// Moved blocks in the window under Wine: off until the lists' menu turns
// them on (and kept so), a tint of their own on both ends and in the
// overview, the jump between the ends with the focus and what is said, and
// the rows, counts and export as they were.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "compare/Comparison.h"
#include "look/MovedColors.h"
#include "compare/Moves.h"
#include "formmanager/FormManager_win.h"
#include "overview/PaintTable_win.h"
#include "ui/Menus_win.h"
#include "view/ScrollControl_win.h"

#include <string>

namespace zw::test {
namespace {

constexpr COLORREF kMoved = RGB(250, 205, 90), kRemoved = RGB(154, 214, 250), kAdded = RGB(138, 255, 138);

class MovesTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Moves" + Path("").substr(Path("").size() - 8));
    }
    void TearDown() override
    {
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
        TFormManager::SetRegistryKey(u"");
        MainFormTest::TearDown();
    }
    // A function of four lines moved from the top (rows 0 to 3, left lines
    // 1 to 4) to the bottom (rows 12 to 15, right lines 9 to 12), one line
    // changed among the eight kept ones.
    void CompareMovedFunction()
    {
        const std::string function = "int scale(int x)\r\n{\r\n    return x * scale_factor;\r\n}\r\n";
        std::string kept, keptChanged;
        for (int i = 1; i <= 8; ++i) {
            kept += "kept line " + std::to_string(i) + "\r\n";
            keptChanged += (i == 5 ? std::string("changed line 5") : "kept line " + std::to_string(i)) + "\r\n";
        }
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(500);
        Compare(Write("l.txt", function + kept), Write("r.txt", keptChanged + function));
    }
    COLORREF Background(TScrollControl& list, int row)
    {
        auto picture = Picture(list);
        return picture->At(picture->Width() - 4, row * list.ItemHeight() + list.ItemHeight() / 2);
    }
};

TEST_F(MovesTest, OffUntilTurnedOnThenBothEndsAndTheOverviewAreTintedAndTheRowsStayAsTheyWere)
{
    CompareMovedFunction();
    EXPECT_FALSE(Form->ShowingMoves()) << "off by default";
    EXPECT_FALSE(Form->ShowMoves1->Checked());
    EXPECT_EQ(Background(*Form->ListBox1, 0), kRemoved);
    EXPECT_EQ(Background(*Form->ListBox2, 12), kAdded);
    const TMainForm::TState before = Form->State();
    const std::string exported = [this] {
        Form->ExportTo(Path("before.txt"));
        return Read(Path("before.txt"));
    }();

    Form->ShowMoves1->Click();
    Form->WaitForMoves();
    EXPECT_TRUE(Form->ShowMoves1->Checked());
    ASSERT_TRUE(Form->Moves());
    EXPECT_EQ(Form->Moves()->Lines().size(), 4u);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Background(*Form->ListBox1, row), kMoved) << "left row " << row;
        EXPECT_EQ(Background(*Form->ListBox2, 12 + row), kMoved) << "right row " << row;
    }
    // The changed kept line keeps its colour.
    EXPECT_EQ(Background(*Form->ListBox1, 8), RGB(255, 185, 185));
    // The overview's ticks of the moved rows: on its left half at the top,
    // on its right half at the bottom.
    auto bar = Picture(*Form->PaintTable1);
    const int y0 = static_cast<int>(0 * Form->State().Factor), y12 = static_cast<int>(13 * Form->State().Factor);
    EXPECT_EQ(bar->At(2, y0), kMoved);
    EXPECT_EQ(bar->At(bar->Width() - 3, y12), kMoved);
    EXPECT_NE(bar->At(bar->Width() - 3, y0), kMoved) << "a filler faces the removed lines";

    // What rows are stays as it was: the counts and the export.
    const TMainForm::TState after = Form->State();
    EXPECT_EQ(std::tie(after.LAdd, after.LChange, after.RAdd, after.RChange),
              std::tie(before.LAdd, before.LChange, before.RAdd, before.RChange));
    Form->ExportTo(Path("after.txt"));
    EXPECT_EQ(Read(Path("after.txt")), exported);

    // Kept for the next start; off again, the tint goes.
    Close();
    Open();
    EXPECT_TRUE(Form->ShowingMoves());
    EXPECT_TRUE(Form->ShowMoves1->Checked());
    Close();
    CompareMovedFunction();
    Form->WaitForMoves();
    EXPECT_EQ(Background(*Form->ListBox1, 0), kMoved);
    Form->ShowMoves1->Click();
    EXPECT_FALSE(Form->Moves());
    EXPECT_EQ(Background(*Form->ListBox1, 0), kRemoved);
}

TEST_F(MovesTest, TheJumpGoesToTheOtherEndAndBackAndSaysWhereItLanded)
{
    CompareMovedFunction();
    Form->SetShowMoves(true);
    Form->WaitForMoves();
    Form->ListBox1->SetFocus();
    Form->ListBox1->SetItemIndex(2);
    Form->GoToOtherEnd(TSide::Left);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 14);
    EXPECT_EQ(Form->ListBox2->ItemIndex(), 14);
    EXPECT_TRUE(Form->ListBox2->Focused()) << "the other end's list takes the focus";
    EXPECT_EQ(Form->Announced(), u"Line 11, moved from line 3:     return x * scale_factor;");
    EXPECT_NE(Form->Caption().find(u"line 11 of the right file, moved from line 3"), std::u16string::npos);
    Form->GoToOtherEnd(TSide::Right);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 2);
    EXPECT_TRUE(Form->ListBox1->Focused());
    EXPECT_EQ(Form->Announced(), u"Line 3, moved to line 11:     return x * scale_factor;");
    // From a filler facing a moved line: that line's other end.
    Form->ListBox1->SetItemIndex(13);
    Form->GoToOtherEnd(TSide::Left);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 1);
    // A row that moved not: nothing moves.
    Form->ListBox1->SetItemIndex(8);
    Form->GoToOtherEnd(TSide::Left);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 8);
}

TEST_F(MovesTest, AfterAnEditTheMovesAreThoseOfTheNewRows)
{
    CompareMovedFunction();
    Form->SetShowMoves(true);
    Form->WaitForMoves();
    // A kept line deleted above the moved block on the right: the block's
    // lines move up one.
    Form->ListBox2->SetFocus();
    Form->ListBox2->SetItemIndex(9);
    Form->DeleteLine(TSide::Right);
    Form->WaitForSettled();
    Form->WaitForMoves();
    ASSERT_TRUE(Form->Moves());
    const TComparisonRows& rows = Form->Comparison()->Rows();
    ASSERT_EQ(Form->Moves()->Lines().size(), 4u);
    for (const TMovedLine& m : Form->Moves()->Lines())
        EXPECT_EQ(rows.Line(TSide::Right, m.RightRow).Text.Str(), rows.Line(TSide::Left, m.LeftRow).Text.Str());
    EXPECT_EQ(rows.Line(TSide::Right, Form->Moves()->Lines().front().RightRow).Number, 8u);
}

} // namespace
} // namespace zw::test
