// Getting around with the keyboard and the menu: the steps between
// differences, reloading, and the lists' page keys.

#include "app/MainForm_win.h"

#include "app/Commands.h"

#include "base/Decimal.h"
#include "compare/Comparison.h"
#include "compare/CopyText.h"
#include "compare/RowSpeech.h"
#include "ui/Accessible_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <cstring>
#include <string>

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
    if (EditorShortCut(Key, mods)) {
        Key = 0;
        return;
    }
    // Inside the line editor its keys are its own.
    if (Editing())
        return;
    if (RunCommandKey(Key, mods, TCommandScope::Window, inBox)) {
        Key = 0;
        return;
    }
    // The keys the window leaves are the active view's first.
    if (TDocumentView* view = ActiveView()) {
        const std::uint8_t chord = static_cast<std::uint8_t>((mods & ssCtrl ? kCtrl : 0) |
                                                             (mods & ssShift ? kShift : 0) | (mods & ssAlt ? kAlt : 0));
        if (view->Key(Key, chord)) {
            // An Alt chord the view took opens no menu when Alt is released.
            FAltChordTaken = (chord & kAlt) != 0;
            Key = 0;
        }
    }
}

void TMainForm::NextDifference1Click(TObject*) { GoToDifference(true); }

void TMainForm::PreviousDifference1Click(TObject*) { GoToDifference(false); }

void TMainForm::GoToDifference(bool forward)
{
    if (!FShown->Comparison || FShown->Comparison->Binary())
        return;
    const TComparisonRows& rows = FShown->Comparison->Rows();
    // From the selected row while it is in view; otherwise from the view
    // itself, so a block at the top row is the next one.
    const TScrollControl& focused = ListBox2->Focused() ? *ListBox2 : *ListBox1;
    const int top = FLists->TopLine();
    const int selected = focused.ItemIndex();
    const bool selectionInView = selected >= top && selected < top + std::max(1, ListBox1->ShowItems());
    const int from = selectionInView ? selected : forward ? top - 1 : top;
    // The blocks are found by binary search: a step costs the same on a
    // million rows as on ten. Rows that differ only in ignored ways are equal.
    const TDifferenceBlocks& blocks = rows.Blocks();
    const std::optional<size_t> block = forward ? blocks.StartingAfter(from) : blocks.StartingBefore(from);
    if (!block) {
        if (FAnnouncer)
            FAnnouncer->Say(kNoMoreDifferences);
        return;
    }
    const int target = static_cast<int>(blocks[*block].First);
    // A fifth of the list above the block shows what leads to it.
    FLists->GoToRow(target, ListBox1->ShowItems() / 5);
    FShown->SteppedRow = target;
    const int index = static_cast<int>(*block) + 1, total = static_cast<int>(blocks.Count());
    SetNote(u"Difference " + Decimal(index) + u" of " + Decimal(total));
    // The step is said aloud: the selection moves to the block's first row,
    // but where that block stands among the others is not on the row.
    if (FAnnouncer) {
        const TSide side = &focused == ListBox2 ? TSide::Right : TSide::Left;
        FAnnouncer->Say(DifferenceText(rows, side, static_cast<size_t>(target), index, total));
    }
}

std::u16string TMainForm::Announced() const { return FAnnouncer ? FAnnouncer->Said() : std::u16string(); }

void TMainForm::Say(const std::u16string& text)
{
    if (FAnnouncer)
        FAnnouncer->Say(text);
}

void TMainForm::ListKeyDown(TScrollControl& list, WORD& Key, TShiftState Shift)
{
    const TShiftState mods = Shift & (ssShift | ssAlt | ssCtrl);
    const bool shift = mods == ssShift;
    if ((Key == VK_UP || Key == VK_DOWN) && (mods == 0 || shift)) {
        FLists->MoveSelection(list, Key == VK_DOWN ? 1 : -1, shift);
        Key = 0;
    } else if (shift && FLists->ExtendByKey(list, Key)) {
        Key = 0;
    } else if (FLists->ScrollByKey(list, Key)) {
        Key = 0;
    } else if (RunCommandKey(Key, mods, TCommandScope::Lists, false,
                             &list == ListBox2 ? TSide::Right : TSide::Left)) {
        Key = 0;
    }
}

void TMainForm::CopySelection(TSide side)
{
    const TScrollControl& list = side == TSide::Left ? *ListBox1 : *ListBox2;
    if (!FShown->Comparison || FShown->Comparison->Binary() || list.ItemIndex() < 0)
        return;
    const std::u16string text = CopyText(FShown->Comparison->Rows(), side, static_cast<size_t>(list.SelFirst()),
                                         static_cast<size_t>(list.SelLast()));
    if (!OpenClipboard(Handle()))
        return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(memory)) {
            std::memcpy(p, text.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void TMainForm::ListBox1KeyDown(TObject*, WORD& Key, TShiftState Shift) { ListKeyDown(*ListBox1, Key, Shift); }

void TMainForm::ListBox2KeyDown(TObject*, WORD& Key, TShiftState Shift) { ListKeyDown(*ListBox2, Key, Shift); }

} // namespace zw
