#include "ScrollMath.h"

#include <algorithm>
#include <cstdint>

namespace zw {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t n = static_cast<std::int64_t>(a) * b;
    std::int64_t d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    std::int64_t r = n >= 0 ? (n + d / 2) / d : (n - d / 2) / d;
    if (r > 2147483647 || r < -2147483647)
        return -1;
    return static_cast<int>(r);
}

int ClampScrollIndex(int value, int count, int shown)
{
    if (value < 0)
        return 0;
    if (value > count - shown)
        return std::max(0, count - shown);
    return value;
}

TScrollBarSetting ScrollBarSetting(int count, int shown, int index)
{
    if (count <= kMaxScrollRange)
        return {count - 1, shown, index};
    return {kMaxScrollRange, MulDiv(kMaxScrollRange, shown, count), MulDiv(kMaxScrollRange, index, count)};
}

int ThumbToIndex(int pos, int count, int shown)
{
    if (count <= kMaxScrollRange)
        return pos;
    return MulDiv(count + shown - 1, pos, kMaxScrollRange);
}

std::optional<int> ScrollCodeTarget(int code, int current, int count, int shown, int pos)
{
    switch (code) {
    case 0: return current - 1;
    case 1: return current + 1;
    case 2: return current - shown;
    case 3: return current + shown;
    case 4:
    case 5: return ThumbToIndex(pos, count, shown);
    case 6: return 0;
    case 7: return count - 1;
    default: return std::nullopt;
    }
}

int WheelTarget(int current, int delta)
{
    if (delta > 0)
        return current - kWheelStep;
    if (delta < 0)
        return current + kWheelStep;
    return current;
}

} // namespace zw
