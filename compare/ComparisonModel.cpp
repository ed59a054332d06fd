/*
 * Plain functions without state turn counts, measured widths and client sizes into the status
 * panel texts, a list's content width and the scale and size of the overview bar.
 */
#include "ComparisonModel.h"

#include "DisplayRow.h"
#include "base/Decimal.h"

#include <algorithm>
#include <climits>
#include <string>

namespace zw {

std::array<std::u16string, 7> PanelTexts(const TComparisonCounts& c, std::u16string_view leftBoxText,
                                         std::u16string_view rightBoxText)
{
    return {
        std::u16string(leftBoxText),
        Decimal(c.LAdd) + u" Zeile(n) hinzugefügt",
        Decimal(c.LChange) + u" Zeile(n) geändert",
        c.Identical() ? u"0" : u"1",
        Decimal(c.RAdd) + u" Zeile(n) hinzugefügt",
        Decimal(c.RChange) + u" Zeile(n) geändert",
        std::u16string(rightBoxText),
    };
}

int ContentWidth(int rowCount, int maxEntryWidth, const TMeasure& measureWindowFont)
{
    // Summed in 64 bits, because a width near INT_MAX plus 4 would overflow an int before the
    // clamp could act.
    const long long sum = static_cast<long long>(measureWindowFont(Decimal(rowCount))) + maxEntryWidth + 4;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

TViewMetrics ComputeViewMetrics(const TViewMetricsInput& in)
{
    TViewMetrics m;
    const int rows = std::max(in.RowCount, 0);
    const int height = std::max(in.OverviewClientHeight, 0);
    // 1000 rows in 400 pixels give 0.4; 100 rows give 1. No rows never reach the division.
    m.Factor = rows > height ? static_cast<long double>(height) / rows : 1.0L;
    m.TopLine = in.TopIndex;
    m.TopLineEx = in.TopIndex;
    // A partly visible row counts: 100 pixels with items of 16 show 7.
    if (in.ItemHeight > 0 && in.ListClientHeight > 0)
        m.ShowCount = in.ListClientHeight / in.ItemHeight + (in.ListClientHeight % in.ItemHeight ? 1 : 0);
    m.OverviewHeight = std::min(height, rows);
    m.OverviewWidth = std::max(in.OverviewClientWidth, 0);
    return m;
}

} // namespace zw
