#pragma once
// Where the main window's controls go for a client size: the file boxes and
// buttons along the top, the two lists with the overview column between
// them, and the widths of the seven status bar panels.

#include "base/Dpi.h"
#include "base/Types.h"

#include <array>

namespace zw {

// Sizes that the form or the controls themselves fix, in pixels at Dpi; the
// numbers here are the design sizes at 96 DPI.
struct TLayoutInput {
    int Dpi = kDesignDpi;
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
    // Room for each file's format (its encoding and line ends) at the right
    // of its name box, taken from the box; 0 (the design) gives none.
    int FormatWidth = 0;
    // Panels 1, 2, 4 and 5 keep their own widths.
    int Panel1Width = 150;
    int Panel2Width = 150;
    int Panel4Width = 150;
    int Panel5Width = 150;
    // The smallest the window may make its lists and its file name panels
    // (0 and 6); 0 asks only that nothing be negative.
    int MinListHeight = 0;
    int MinNamePanelWidth = 0;
    // Whether the counters (panels 1, 2, 4, 5) give up room when the client
    // is too narrow for them and the name panels' minimum, so that every
    // panel still lies inside the window.
    bool CountersGiveWay = true;
};

struct TLayout {
    TRect LeftBox;
    TRect LeftBrowse;
    TRect Compare;
    TRect RightBox;
    TRect RightBrowse;
    TRect LeftFormat;   // empty without FormatWidth
    TRect RightFormat;
    TRect LeftList;
    TRect Overview;
    TRect RightList;
    std::array<int, 7> PanelWidths{};
};

// The layout's own margins and gaps are design sizes scaled to in.Dpi.
TLayout ComputeLayout(const TLayoutInput& in);

// The design sizes scaled to a DPI (at 96 the defaults above).
TLayoutInput DesignLayoutInput(int dpi);

// The smallest client size at which no width or height of the layout is
// negative (726 x 62 with the form's sizes) and the lists and the name
// panels have their minimum sizes: the window's minimum track size.
// With counterWidthsKept the counters keep their widths (the size the window
// asks to be at least); without, they give way (the size below which some
// width would be negative whatever gives way).
TPoint MinimumClientSize(const TLayoutInput& in, bool counterWidthsKept = true);

} // namespace zw
