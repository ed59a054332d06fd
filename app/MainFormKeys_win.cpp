// Getting around with the keyboard and the menu: the steps between
// differences, reloading, and the lists' page keys.

#include "app/MainForm_win.h"

#include "compare/Comparison.h"
#include "compare/RowSpeech.h"
#include "ui/Accessible_win.h"
#include "ui/StdCtrls_win.h"
#include "view/Differences.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

void TMainForm::FormShortCut(TObject*, WORD& Key, TShiftState Shift)
{
    const TShiftState mods = Shift & (ssShift | ssAlt | ssCtrl);
    // Alt+Down and Alt+Up keep opening a file name box's list of names.
    const HWND focus = GetFocus();
    const auto holdsFocus = [focus](const TWinControl& box) {
        return box.HandleAllocated() && (focus == box.Handle() || IsChild(box.Handle(), focus));
    };
    const bool inBox = holdsFocus(*ComboBox1) || holdsFocus(*ComboBox2);
    if ((Key == VK_F7 && mods == 0) || (Key == VK_DOWN && mods == ssAlt && !inBox)) {
        GoToDifference(true);
        Key = 0;
    } else if ((Key == VK_F7 && mods == ssShift) || (Key == VK_UP && mods == ssAlt && !inBox)) {
        GoToDifference(false);
        Key = 0;
    } else if (Key == VK_F5 && mods == 0) {
        Compare();
        Key = 0;
    } else if (Key == VK_ESCAPE && mods == 0 && Comparing()) {
        CancelComparison();
        Key = 0;
    }
}

void TMainForm::NextDifference1Click(TObject*) { GoToDifference(true); }

void TMainForm::PreviousDifference1Click(TObject*) { GoToDifference(false); }

void TMainForm::GoToDifference(bool forward)
{
    if (!FComparison)
        return;
    const TComparisonRows& rows = FComparison->Rows();
    const int count = static_cast<int>(rows.Count());
    // From the selected row while it is in view; otherwise from the view
    // itself, so a block at the top row is the next one.
    const TScrollControl& focused = ListBox2->Focused() ? *ListBox2 : *ListBox1;
    const int top = FLists->TopLine();
    const int selected = focused.ItemIndex();
    const bool selectionInView = selected >= top && selected < top + std::max(1, ListBox1->ShowItems());
    const int from = selectionInView ? selected : forward ? top - 1 : top;
    // A step over a long equal stretch reads the steps alone and makes none
    // of the rows it passes. Rows that differ only in ignored ways are equal.
    const TRowEqual equal = [&rows](int row) { return !rows.Differs(static_cast<size_t>(row)); };
    const int target = forward ? NextDifference(count, from, equal) : PreviousDifference(count, from, equal);
    // The step is said aloud: the selection moves to the block's first row,
    // but where that block stands among the others is not on the row.
    if (target < 0) {
        if (FAnnouncer)
            FAnnouncer->Say(kNoMoreDifferences);
        return;
    }
    FLists->GoToRow(target);
    if (FAnnouncer) {
        const TDifferencePlace place = DifferencePlace(count, target, equal);
        const TSide side = &focused == ListBox2 ? TSide::Right : TSide::Left;
        FAnnouncer->Say(DifferenceText(rows, side, static_cast<size_t>(target), place.Index, place.Count));
    }
}

std::u16string TMainForm::Announced() const { return FAnnouncer ? FAnnouncer->Said() : std::u16string(); }

void TMainForm::ListBox1KeyDown(TObject*, WORD& Key, TShiftState)
{
    if (FLists->ScrollByKey(*ListBox1, Key))
        Key = 0;
}

void TMainForm::ListBox2KeyDown(TObject*, WORD& Key, TShiftState)
{
    if (FLists->ScrollByKey(*ListBox2, Key))
        Key = 0;
}

} // namespace zw
