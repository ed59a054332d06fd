#pragma once
// A box that asks for one value and the side it is for: the value's item,
// the left and right radio buttons, OK and Cancel, laid out by the caller in
// a template with these identifiers.

#include "compare/RowSource.h"
#include "ui/DialogTemplate_win.h"

#include <functional>

namespace zw {

inline constexpr WORD kSideDialogValue = 100, kSideDialogLeft = 101, kSideDialogRight = 102;

struct TSideQuestion {
    TSide Side = TSide::Left;
    // Fills the value's item as the box opens; the focus then goes to it.
    std::function<void(HWND value)> Init;
    // Reads it on OK; false refuses it (a beep, and the box stays).
    std::function<bool(HWND value)> Take;
};

// True when the user confirmed; the question's side is then the one chosen.
bool AskWithSide(HWND owner, const TDialogTemplate& box, TSideQuestion& question);

} // namespace zw
