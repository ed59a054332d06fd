#pragma once
// The arithmetic of the difference overview: where a row lands on the bar,
// the view frame, and the top row that a pointer position asks for.

#include "base/Types.h"
#include "look/Palette.h"
#include "compare/RowSource.h"

#include <optional>

namespace zw {

// Halves go to the even neighbour; NaN gives 0 and values beyond the int
// range give its ends.
int RoundHalfEven(long double x);

// Vertical position of row r on the bar: r * factor, rounded half to even.
int OverviewRowY(int row, long double factor);

// The first and one past the last row whose position lies within
// [clipTop, clipBottom] (both inclusive), for painting only what is needed.
struct TClipRows {
    int First = 0;
    int Last = 0;
};
TClipRows OverviewRowsInClip(int rowCount, long double factor, int clipTop, int clipBottom);

// The frame for top row t: left 0, top y(t), right the bar's width,
// bottom y(t + showCount - 1).
TRect ViewFrameRect(int topLine, int showCount, long double factor, int barWidth);

// On a long comparison the frame shrinks to nothing (its height is the
// visible rows times the bar's pixels per row). Below the smallest height a
// user can see it gets that height, centred where it would be and kept
// inside the bar; a frame at least that high is left as it is.
inline constexpr int kMinFrameHeight = 5;
TRect VisibleFrameRect(const TRect& frame, int barHeight, int minHeight = kMinFrameHeight);

// While true the frame is shown and the pointer moves the view: the rows do
// not all fit wholly into the left list.
bool ListsOverflow(int rowCount, int listClientHeight, int itemHeight);

struct TPointerTop {
    long double TopLineEx = 0;
    int TopLine = 0;
};

// The top row that centres the view on pointer height y, clamped to
// [0, rowCount - showCount + 1].
TPointerTop TopFromPointer(int y, int showCount, long double factor, int rowCount);

// Colour of a row's line on the bar; none for equal rows and fillers.
// The tick colour of one side of a row.
std::optional<TColor> OverviewLineColor(EditOp step, bool present, bool blank, const TPalette& palette = kLightPalette);

// Horizontal extent (end excluded) of the left and right halves' lines.
struct TSpan {
    int From = 0;
    int To = 0;
};
// gap: the free middle's half width (5 at 96 DPI).
TSpan OverviewLeftSpan(int clientWidth, int gap = 5);
TSpan OverviewRightSpan(int clientWidth, int gap = 5);

} // namespace zw
