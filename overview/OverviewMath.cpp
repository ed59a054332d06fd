/*
 * Converts between rows and pixel heights on the overview bar. Rows become pixels through
 * OverviewRowY, which the clip search and the view frame share, so their edges agree with the
 * lines' positions. TopFromPointer goes the other way, from a pointer height to a top row.
 */
#include "OverviewMath.h"


#include <climits>
#include <cmath>

namespace zw {

int RoundHalfEven(long double x)
{
    // NaN and out-of-range values are handled before the cast at the end, which is undefined for
    // them.
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    const long double f = std::floor(x);
    const long double d = x - f;
    long double r = f;
    // A half moves up only from an odd floor: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0))
        r = f + 1;
    return static_cast<int>(r);
}

int OverviewRowY(int row, long double factor) { return RoundHalfEven(static_cast<long double>(row) * factor); }

TClipRows OverviewRowsInClip(int rowCount, long double factor, int clipTop, int clipBottom)
{
    // Positions never decrease with the row, so both ends are found by halving.
    auto firstWhere = [&](auto pred) {
        // Rows before lo fail the test and rows from hi on pass it; if none passes, the result is
        // the row count.
        int lo = 0, hi = rowCount > 0 ? rowCount : 0;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (pred(OverviewRowY(mid, factor)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    TClipRows range;
    range.First = firstWhere([&](int y) { return y >= clipTop; });
    range.Last = firstWhere([&](int y) { return y > clipBottom; });
    // A clip whose bottom lies above its top yields an empty range, not a negative one.
    if (range.Last < range.First)
        range.Last = range.First;
    return range;
}

TRect ViewFrameRect(int topLine, int showCount, long double factor, int barWidth)
{
    // The sum is made in 64 bits so that a large topLine plus showCount cannot overflow midway.
    return Rect(0, OverviewRowY(topLine, factor), barWidth,
                OverviewRowY(static_cast<int>(static_cast<long long>(topLine) + showCount - 1), factor));
}

TRect VisibleFrameRect(const TRect& frame, int barHeight, int minHeight)
{
    if (frame.Height() >= minHeight)
        return frame;
    // With a minimum of 5, a frame from 50 to 51 has centre 50 and becomes 48 to 53.
    const long long centre = (static_cast<long long>(frame.Top) + frame.Bottom) / 2;
    long long top = centre - minHeight / 2;
    if (top > static_cast<long long>(barHeight) - minHeight)
        top = static_cast<long long>(barHeight) - minHeight;
    // Comes after the bottom limit, so on a bar shorter than minHeight the frame starts at 0 and
    // runs past the end.
    if (top < 0)
        top = 0;
    return Rect(frame.Left, static_cast<int>(top), frame.Right, static_cast<int>(top + minHeight));
}

bool ListsOverflow(int rowCount, int listClientHeight, int itemHeight)
{
    if (itemHeight <= 0)
        return false;
    // The division drops a partly visible row: height 100 with items of 16 holds 6, so 7 rows
    // overflow.
    return rowCount > (listClientHeight > 0 ? listClientHeight : 0) / itemHeight;
}

TPointerTop TopFromPointer(int y, int showCount, long double factor, int rowCount)
{
    TPointerTop t;
    // Half the view's height is taken off before dividing: y 100, 20 rows shown and factor 2 give
    // row 40.
    long double ex = (static_cast<long double>(y) - showCount * factor / 2) / factor;
    if (std::isnan(ex) || ex < 0)
        ex = 0;
    const long double last = static_cast<long double>(rowCount) - showCount + 1;
    if (std::isnan(ex) || ex > last)
        ex = last;
    t.TopLineEx = ex;
    t.TopLine = RoundHalfEven(ex);
    return t;
}

std::optional<TColor> OverviewLineColor(EditOp step, bool present, bool blank, const TPalette& palette)
{
    return LineColor(palette, step, present, blank, true);
}

// Width 100 and gap 5 leave 0 to 45 here and 55 to 100 on the right.
TSpan OverviewLeftSpan(int clientWidth, int gap) { return {0, clientWidth / 2 - gap}; }

TSpan OverviewRightSpan(int clientWidth, int gap) { return {clientWidth / 2 + gap, clientWidth}; }

} // namespace zw
