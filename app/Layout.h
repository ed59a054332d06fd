#pragma once
// Where the main window's controls go for a client size: the file boxes and
// buttons along the top, the two lists with the overview column between
// them, and the widths of the seven status bar panels.

#include "base/Types.h"

#include <array>

namespace zw {

// Sizes that the form or the controls themselves fix.
struct TLayoutInput {
    int ClientWidth = 999;
    int ClientHeight = 693;
    int StatusBarHeight = 19;
    int LeftBoxHeight = 23;
    int RightBoxHeight = 23;
    int LeftBrowseWidth = 23;
    int RightBrowseWidth = 23;
    int CompareWidth = 69;
    int BoxTop = 8;
    int LeftBoxLeft = 8;
    int ButtonTop = 7;
    int ListTop = 35;
    // Panels 1, 2, 4 and 5 keep their own widths.
    int Panel1Width = 150;
    int Panel2Width = 150;
    int Panel4Width = 150;
    int Panel5Width = 150;
};

struct TLayout {
    TRect LeftBox;
    TRect LeftBrowse;
    TRect Compare;
    TRect RightBox;
    TRect RightBrowse;
    TRect LeftList;
    TRect Overview;
    TRect RightList;
    std::array<int, 7> PanelWidths{};
};

TLayout ComputeLayout(const TLayoutInput& in);

// The smallest client size at which no width or height of the layout is
// negative (726 x 62 with the form's sizes): the window's minimum track size.
TPoint MinimumClientSize(const TLayoutInput& in);

} // namespace zw
