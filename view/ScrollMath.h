#pragma once
// Scroll arithmetic of the line list: clamping of the first visible row or
// unit, the scroll-code table, and the scaling of scroll bar ranges above the
// 16-bit thumb positions that scroll messages can carry.

#include <optional>

namespace zw {

// The largest range a scroll bar shows unscaled.
inline constexpr int kMaxScrollRange = 32767;

inline constexpr int kWheelStep = 3;

// a * b / c with a 64-bit intermediate product, rounded to the nearest
// integer (halves away from zero); -1 when c is 0 or the result overflows.
// Behaves as the Windows function of that name.
int MulDiv(int a, int b, int c);

// Clamps a first visible index to 0 .. max(0, count - shown).
int ClampScrollIndex(int value, int count, int shown);

// Range, page and position for one scroll bar showing `shown` of `count`
// units from `index` on; ranges above kMaxScrollRange are scaled down to it.
struct TScrollBarSetting {
    int Max;
    int Page;
    int Pos;
    friend bool operator==(const TScrollBarSetting&, const TScrollBarSetting&) = default;
};
TScrollBarSetting ScrollBarSetting(int count, int shown, int index);

// A thumb position from a scroll message mapped back to an index (unclamped).
int ThumbToIndex(int pos, int count, int shown);

// The new index (unclamped) for a scroll code (SB_LINEUP = 0 .. SB_BOTTOM = 7)
// with the signed 16-bit thumb position pos; nullopt for codes that change
// nothing (SB_ENDSCROLL and anything outside 0..7).
std::optional<int> ScrollCodeTarget(int code, int current, int count, int shown, int pos);

// The new index (unclamped) for one wheel message: kWheelStep towards the
// start when the wheel is rolled away from the user (delta > 0).
int WheelTarget(int current, int delta);

} // namespace zw
