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
    int ComboBox1Height = 23;
    int ComboBox2Height = 23;
    int SpeedButton1Width = 23;
    int SpeedButton2Width = 23;
    int SpeedButton3Width = 69;
    int ComboBoxTop = 8;
    int ComboBox1Left = 8;
    int SpeedButtonTop = 7;
    int ListTop = 35;
    // Panels 1, 2, 4 and 5 keep their own widths.
    int Panel1Width = 150;
    int Panel2Width = 150;
    int Panel4Width = 150;
    int Panel5Width = 150;
};

struct TLayout {
    TRect ComboBox1;
    TRect SpeedButton1;
    TRect SpeedButton3;
    TRect ComboBox2;
    TRect SpeedButton2;
    TRect ListBox1;
    TRect ScrollBox1;
    TRect ListBox2;
    std::array<int, 7> PanelWidths{};
};

TLayout ComputeLayout(const TLayoutInput& in);

// The smallest client size at which no width or height of the layout is
// negative (726 x 62 with the form's sizes): the window's minimum track size.
TPoint MinimumClientSize(const TLayoutInput& in);

} // namespace zw
