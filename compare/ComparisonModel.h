#pragma once
// The comparison run's numbers without windows: the counts, the status
// texts, content widths and view metrics from plain numbers.

#include "Measure.h"
#include "engine/Diff.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct TComparisonCounts {
    int LAdd = 0;      // lines only in the left file
    int LChange = 0;
    int RAdd = 0;      // lines only in the right file
    int RChange = 0;
    int LNumber = 0;   // the left file's line count
    int RNumber = 0;

    bool Identical() const { return LAdd == 0 && LChange == 0 && RAdd == 0 && RChange == 0; }
};

// Texts of the seven status panels; the box texts are the compared names.
std::array<std::u16string, 7> PanelTexts(const TComparisonCounts& c, std::u16string_view leftBoxText,
                                         std::u16string_view rightBoxText);

// A list's content width: its row count in decimal (standing for the line
// number gutter) measured in the window font, plus the widest entry, plus 4.
int ContentWidth(int rowCount, int maxEntryWidth, const TMeasure& measureWindowFont);

struct TViewMetricsInput {
    int RowCount = 0;              // rows of the left list
    int OverviewClientHeight = 0;  // client height of the scroll box holding the overview bar
    int OverviewClientWidth = 0;
    int TopIndex = 0;              // first visible row of the left list
    int ListClientHeight = 0;      // client height of the left list
    int ItemHeight = 0;
};

struct TViewMetrics {
    long double Factor = 1;    // overview pixels per row, at most 1
    int TopLine = 0;
    long double TopLineEx = 0;
    int ShowCount = 0;         // rows at least partly visible
    int OverviewHeight = 0;    // size of the overview bar
    int OverviewWidth = 0;
};

TViewMetrics ComputeViewMetrics(const TViewMetricsInput& in);

} // namespace zw
