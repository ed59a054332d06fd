// Keeping the two lists at the same row: whenever one list has handled a
// vertical scroll or wheel message, the other follows and the overview's
// view frame moves with the left list.

#include "app/MainForm_win.h"

#include "view/EventManager_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

namespace {

// CanScroll is the re-entrancy guard; it must come back even when a handler
// run from the nested message processing fails.
class TScrollGuard {
public:
    explicit TScrollGuard(bool& flag) : FFlag(flag) { FFlag = false; }
    ~TScrollGuard() { FFlag = true; }
    TScrollGuard(const TScrollGuard&) = delete;
    TScrollGuard& operator=(const TScrollGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

void TMainForm::emLMessage(TObject*, TMessage Msg)
{
    FollowScroll(*ListBox1, *ListBox2, Msg);
}

void TMainForm::emRMessage(TObject*, TMessage Msg)
{
    FollowScroll(*ListBox2, *ListBox1, Msg);
}

void TMainForm::FollowScroll(TScrollControl& source, TScrollControl& target, const TMessage& Msg)
{
    if (!CanScroll)
        return;
    TScrollGuard guard(CanScroll);
    if (Msg.Msg != WM_VSCROLL && Msg.Msg != WM_MOUSEWHEEL)
        return;
    const int position = GetScrollPos(source.Handle(), SB_VERT);
    PostMessageW(target.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position & 0xFFFF), 0);
    Application().ProcessMessages();
    // Above 32767 rows the scroll bar's scaled position does not map back to
    // the same row; the two lists must still show the same top row.
    if (target.TopIndex() != source.TopIndex())
        target.SetTopIndex(source.TopIndex());
    DrawViewFrame();
    TopLine = ListBox1->TopIndex();
    DrawViewFrame();
}

} // namespace zw
