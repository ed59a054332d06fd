#include "view/ListPair_win.h"

#include "ui/Forms_win.h"

#include <windows.h>

#include <algorithm>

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

void TListPair::GoToRow(int row, int context)
{
    const int top = std::max(0, row - std::max(0, context));
    // Selected first, so that the scroll's paint draws the row selected
    // instead of drawing it twice.
    for (TScrollControl* list : {&FLeft, &FRight}) {
        list->SetItemIndex(row);
        list->SetSelAnchor(-1);
    }
    ShowRow(top, top);
    // Near the end the lists stop short of the row: the frame shows where
    // they are.
    const int shown = FLeft.TopIndex();
    if (shown != FTopLine) {
        FTopLineEx = shown;
        MoveFrame(shown);
    }
}

void TListPair::MoveSelection(TScrollControl& list, int step, bool extend)
{
    const int count = list.Items().Count();
    if (count == 0)
        return;
    const int top = list.TopIndex();
    const int page = std::max(1, list.ShowItems());
    const int selected = list.ItemIndex();
    int row;
    if (selected >= top && selected < top + page)
        row = std::clamp(selected + step, 0, count - 1);
    else if (extend && selected >= 0)
        row = std::clamp(selected + step, 0, count - 1);
    else
        row = step > 0 ? top : std::min(count - 1, top + page - 1);
    SelectRow(row, extend);
}

bool TListPair::ExtendByKey(TScrollControl& list, WORD key)
{
    const int count = list.Items().Count();
    const int page = std::max(1, list.ShowItems());
    const int selected = std::max(0, list.ItemIndex());
    int row;
    switch (key) {
    case VK_PRIOR: row = selected - page; break;
    case VK_NEXT: row = selected + page; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    default: return false;
    }
    if (count > 0)
        SelectRow(std::clamp(row, 0, count - 1), true);
    return true;
}

void TListPair::SelectRow(int row, bool extend)
{
    const int count = FLeft.Items().Count();
    if (row < 0 || row >= count)
        return;
    int anchor = -1;
    if (extend && FLeft.ItemIndex() >= 0)
        anchor = FLeft.SelAnchor() >= 0 ? FLeft.SelAnchor() : FLeft.ItemIndex();
    const int top = FLeft.TopIndex();
    const int page = std::max(1, FLeft.ShowItems());
    int newTop = top;
    if (row < top)
        newTop = row;
    else if (row >= top + page)
        newTop = row - page + 1;
    if (newTop != top || FRight.TopIndex() != top)
        ShowRow(newTop, newTop);
    for (TScrollControl* list : {&FLeft, &FRight}) {
        list->SetItemIndex(row);
        list->SetSelAnchor(anchor);
    }
}

void TListPair::SelectAll()
{
    const int count = FLeft.Items().Count();
    if (count == 0)
        return;
    for (TScrollControl* list : {&FLeft, &FRight}) {
        list->SetItemIndex(count - 1);
        list->SetSelAnchor(0);
    }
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
    TScrollControl& target = &source == &FLeft ? FRight : FLeft;
    // Sideways both lists show the same pixel column (the narrower content
    // stops at its end).
    if (msg.Msg == WM_HSCROLL || msg.Msg == WM_MOUSEWHEEL) {
        if (target.LeftIndex() != source.LeftIndex())
            target.SetLeftIndex(source.LeftIndex());
    }
    if (msg.Msg != WM_VSCROLL && msg.Msg != WM_MOUSEWHEEL)
        return;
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
