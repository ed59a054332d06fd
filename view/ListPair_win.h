#pragma once
// Two line lists kept on the same row, and the view frame that marks that
// row on an overview. Whenever one list has handled a vertical scroll or
// wheel message, the other follows and the frame moves with the left list.
// Code that moves both lists itself goes through ShowRow or Wheel, so the
// lists, TopLine and the frame agree after every step.

#include "base/Types.h"
#include "ui/Controls_win.h"
#include "view/ScrollControl_win.h"

#include <functional>

namespace zw {

class TListPair {
public:
    TListPair(TScrollControl& left, TScrollControl& right) : FLeft(left), FRight(right) {}
    TListPair(const TListPair&) = delete;
    TListPair& operator=(const TListPair&) = delete;

    TScrollControl& Left() const { return FLeft; }
    TScrollControl& Right() const { return FRight; }

    // False while code that scrolls both lists is at work: the lists' own
    // messages are then not followed.
    bool CanScroll() const { return FCanScroll; }
    // Starts following (once the lists' windows exist).
    void Start() { FCanScroll = true; }

    // The first visible row, as the frame shows it, and as the pointer asked
    // for it (with a fraction).
    int TopLine() const { return FTopLine; }
    long double TopLineEx() const { return FTopLineEx; }

    // Draws the frame for a top row; a second call with the same row erases
    // it. Unassigned: there is no frame.
    std::function<void(int topLine)> OnToggleFrame;

    // Takes a top row without drawing (the overview repaints as a whole).
    void SetTopLine(int topLine, long double topLineEx);
    // Puts both lists and the frame on row (as near as scrolling allows);
    // rowEx is the row the pointer asked for, with its fraction.
    void ShowRow(int row, long double rowEx);
    // Turns the wheel on both lists at once; pos in screen coordinates.
    void Wheel(int delta, TPoint pos);
    // Brings row to the top of both lists (as near as scrolling allows),
    // with context rows of what comes before it above, the frame with them,
    // and selects it.
    void GoToRow(int row, int context = 0);
    // Up and Down in one list (step -1 or +1): the selection moves in both
    // lists, and when it leaves the view both lists and the frame follow it.
    // A selection out of view (after the page keys or the scroll bar) starts
    // again from the view's edge, so the view does not jump back to it.
    // With extend (Shift) the selection grows from where it began.
    void MoveSelection(TScrollControl& list, int step, bool extend = false);
    // Shift with Page Up, Page Down, Home or End: the selection grows by a
    // page or to the first or last row, and the view follows. Returns
    // whether the key was one of them.
    bool ExtendByKey(TScrollControl& list, WORD key);
    // Selects row in both lists (extend: from the selection's start), and
    // scrolls both as little as brings it into view.
    void SelectRow(int row, bool extend);
    // Every row of both lists, the view staying where it is (Ctrl+A).
    void SelectAll();
    // Page Up, Page Down, Home and End (also with Ctrl) in one list scroll
    // it as its scroll bar would, so the other list and the frame follow.
    // Returns whether the key was one of them.
    bool ScrollByKey(TScrollControl& list, WORD key);

    // A list's hook reports a message it has handled: the other list follows,
    // up and down and sideways.
    void Followed(TScrollControl& source, const TMessage& msg);

private:
    // CanScroll is the re-entrancy guard; it must come back even when a
    // handler run from the nested message processing fails.
    class TScrollGuard {
    public:
        explicit TScrollGuard(bool& flag) : FFlag(flag) { FFlag = false; }
        ~TScrollGuard() { FFlag = true; }
        TScrollGuard(const TScrollGuard&) = delete;
        TScrollGuard& operator=(const TScrollGuard&) = delete;

    private:
        bool& FFlag;
    };

    // Moves the frame to a top row: erased at the old one, drawn at the new.
    void MoveFrame(int topLine);
    void FrameFollowsLeft() { MoveFrame(FLeft.TopIndex()); }

    TScrollControl& FLeft;
    TScrollControl& FRight;
    bool FCanScroll = false;
    int FTopLine = 0;
    long double FTopLineEx = 0;
};

} // namespace zw
