// The lists' and the overview's handlers: each hands its event to the part
// that does the work.

#include "app/MainForm_win.h"

#include "overview/Overview_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

// Connects the events of the two lists and the overview to FRowPainter, FLists and FOverview.
// Painting passes the side along with the list, while a mouse press in one list copies its
// selection to the other.
void TMainForm::ListBox1DrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState)
{
    FRowPainter->Paint(*ListBox1, TSide::Left, Index, Rect);
}

void TMainForm::ListBox2DrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState)
{
    FRowPainter->Paint(*ListBox2, TSide::Right, Index, Rect);
}

void TMainForm::ListBox1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // The other list selects the same rows.
    ListBox2->SetItemIndex(ListBox1->ItemIndex());
    // Set after the index, so the copied anchor stands even if setting the index moves it.
    ListBox2->SetSelAnchor(ListBox1->SelAnchor());
}

void TMainForm::ListBox2MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Reads the list's selection, not the click position, so the list must have updated it
    // already.
    ListBox1->SetItemIndex(ListBox2->ItemIndex());
    ListBox1->SetSelAnchor(ListBox2->SelAnchor());
}

void TMainForm::emLMessage(TObject*, TMessage Msg) { FLists->Followed(*ListBox1, Msg); }

void TMainForm::emRMessage(TObject*, TMessage Msg) { FLists->Followed(*ListBox2, Msg); }

void TMainForm::PaintTable1Paint(TObject*) { FOverview->Paint(); }

void TMainForm::PaintTable1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int Y)
{
    FOverview->MouseDown(Button, Y);
}

// Button state is not passed on, so FOverview has to know by itself whether a drag is under way.
void TMainForm::PaintTable1MouseMove(TObject*, TShiftState, int, int Y) { FOverview->MouseMove(Y); }

void TMainForm::PaintTable1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { FOverview->MouseUp(); }

void TMainForm::PaintTable1MouseWheel(TObject*, TShiftState, int WheelDelta, TPoint MousePos, bool& Handled)
{
    FOverview->MouseWheel(WheelDelta, MousePos);
    // Set whatever the overview did with the turn, so the wheel message counts as dealt with here.
    Handled = true;
}

} // namespace zw
