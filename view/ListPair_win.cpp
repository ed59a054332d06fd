#include "view/ListPair_win.h"

#include "ui/Forms_win.h"

#include <windows.h>

namespace zw {

void TListPair::SetTopLine(int topLine, long double topLineEx)
{
    FTopLine = topLine;
    FTopLineEx = topLineEx;
}

void TListPair::MoveFrame(int topLine)
{
    if (OnToggleFrame)
        OnToggleFrame(FTopLine);
    FTopLine = topLine;
    if (OnToggleFrame)
        OnToggleFrame(FTopLine);
}

void TListPair::ShowRow(int row, long double rowEx)
{
    FTopLineEx = rowEx;
    MoveFrame(row);
    Application().ProcessMessages();
    {
        TScrollGuard guard(FCanScroll);
        for (TScrollControl* list : {&FLeft, &FRight}) {
            // The thumb position is exact only up to 32767 rows; above, the
            // row is set directly so both lists reach the row.
            if (list->Items().Count() <= 32767)
                SendMessageW(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, row), 0);
            else
                list->SetTopIndex(row);
        }
    }
    Application().ProcessMessages();
}

void TListPair::Wheel(int delta, TPoint pos)
{
    {
        TScrollGuard guard(FCanScroll);
        const WPARAM wp = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
        const LPARAM lp = MAKELPARAM(static_cast<WORD>(pos.X), static_cast<WORD>(pos.Y));
        SendMessageW(FLeft.Handle(), WM_MOUSEWHEEL, wp, lp);
        SendMessageW(FRight.Handle(), WM_MOUSEWHEEL, wp, lp);
    }
    FrameFollowsLeft();
}

void TListPair::GoToRow(int row)
{
    ShowRow(row, row);
    // Near the end the lists stop short of the row: the frame shows where
    // they are.
    const int top = FLeft.TopIndex();
    if (top != FTopLine) {
        FTopLineEx = top;
        MoveFrame(top);
    }
    FLeft.SetItemIndex(row);
    FRight.SetItemIndex(row);
}

bool TListPair::ScrollByKey(TScrollControl& list, WORD key)
{
    int code;
    switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return false;
    }
    SendMessageW(list.Handle(), WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    return true;
}

void TListPair::Followed(TScrollControl& source, const TMessage& msg)
{
    if (!FCanScroll)
        return;
    TScrollGuard guard(FCanScroll);
    if (msg.Msg != WM_VSCROLL && msg.Msg != WM_MOUSEWHEEL)
        return;
    TScrollControl& target = &source == &FLeft ? FRight : FLeft;
    // The other list follows at once and the queue is left alone: while the
    // user works a scroll bar, the bar's own tracking loop waits in it for
    // the button's release; a handler that dispatched that release itself
    // would leave the bar paging on its own until the next click.
    const int position = GetScrollPos(source.Handle(), SB_VERT);
    SendMessageW(target.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position & 0xFFFF), 0);
    // Above 32767 rows the scroll bar's scaled position does not map back to
    // the same row; the two lists must still show the same top row.
    if (target.TopIndex() != source.TopIndex())
        target.SetTopIndex(source.TopIndex());
    FrameFollowsLeft();
}

} // namespace zw
