/*
 * Works out where the controls of a two-sided window go, from the client size, the dpi and the
 * controls' own sizes. ComputeLayout is plain arithmetic on its input; the right box, the left
 * browse button, the compare button and the panel widths take their places from the lists' edges.
 * MinimumClientSize calls it with growing sizes until Usable accepts the result, and
 * DesignLayoutInput gives an input with the default sizes scaled to a dpi.
 */
#include "Layout.h"

namespace zw {

TLayout ComputeLayout(const TLayoutInput& in)
{
    const int W = in.ClientWidth, H = in.ClientHeight;
    const TScale S{in.Dpi};
    const int margin = S(8);
    TLayout l;

    const int boxRoom = (W - S(150)) / 2;
    // The format control and its gap come out of the box's room, so the two together end where the
    // box alone would.
    const int formatRoom = in.FormatWidth > 0 ? in.FormatWidth + S(4) : 0;
    const int boxWidth = boxRoom - formatRoom;
    l.LeftBox = Bounds(in.LeftBoxLeft, in.BoxTop, boxWidth, in.LeftBoxHeight);
    const int rightBrowseLeft = W - in.RightBrowseWidth - margin;

    // Both lists get the same width. With W 1000 and sizes unscaled, w is 452: the lists run from
    // 8 to 460 and from 540 to 992, and the overview takes the 80 between them less a gap of 4 on
    // each side.
    const int w = (W - 2 * margin - S(80)) / 2;
    const int listHeight = H - in.StatusBarHeight - margin - in.ListTop;
    l.LeftList = Bounds(margin, in.ListTop, w, listHeight);
    l.RightList = Bounds(W - w - margin, in.ListTop, w, listHeight);
    l.Overview = Bounds(l.LeftList.Right + S(4), in.ListTop, l.RightList.Left - l.LeftList.Right - 2 * S(4), listHeight);

    const int leftBrowseLeft = l.LeftList.Right - in.LeftBrowseWidth;
    l.RightBox = Bounds(l.RightList.Left, in.BoxTop, boxWidth, in.RightBoxHeight);
    if (in.FormatWidth > 0) {
        // Level with the box's text, which the box centres in its height.
        l.LeftFormat = Bounds(l.LeftBox.Right + S(4), in.BoxTop + S(4), in.FormatWidth, in.LeftBoxHeight - S(4));
        l.RightFormat = Bounds(l.RightBox.Right + S(4), in.BoxTop + S(4), in.FormatWidth, in.RightBoxHeight - S(4));
    }
    l.LeftBrowse = Bounds(leftBrowseLeft, in.ButtonTop, in.LeftBrowseWidth, in.LeftBoxHeight + S(2));
    l.RightBrowse = Bounds(rightBrowseLeft, in.ButtonTop, in.RightBrowseWidth, in.RightBoxHeight + S(2));

    const int a = leftBrowseLeft + in.LeftBrowseWidth;
    // Centred between the left list's right edge, which a equals, and the right box: between 460
    // and 540 a button 60 wide starts at 470.
    const int compareLeft = a + (l.RightBox.Left - a - in.CompareWidth) / 2;
    l.Compare = Bounds(compareLeft, in.ButtonTop, in.CompareWidth, in.LeftBoxHeight + S(2));

    auto& p = l.PanelWidths;
    p[1] = in.Panel1Width;
    p[2] = in.Panel2Width;
    p[4] = in.Panel4Width;
    p[5] = in.Panel5Width;
    // Too narrow for the counters and the name's minimum (a small screen at
    // a large scale): the name keeps a third of its half, at least its
    // minimum, and the counters share the rest.
    const auto giveWay = [&](int half, int& a, int& b) {
        if (!in.CountersGiveWay || half - a - b >= in.MinNamePanelWidth || a + b <= 0)
            return;
        // With half 300, a 100, b 140 and a minimum of 120 the name would get only 60; room
        // becomes 180, a 75 and b 105, which leaves the name its 120.
        const int room = std::max(0, half - std::max(in.MinNamePanelWidth, half / 3));
        const int total = a + b;
        a = static_cast<int>(static_cast<long long>(room) * a / total);
        b = room - a;
    };
    giveWay(l.LeftList.Width() - S(15), p[1], p[2]);
    giveWay(l.RightList.Width() - S(15), p[4], p[5]);
    p[0] = l.LeftList.Width() - S(15) - p[1] - p[2];
    p[6] = l.RightList.Width() - S(15) - p[4] - p[5];
    // Each half adds up to a list's width less S(15), so the middle takes what is left and all the
    // widths together make W.
    p[3] = W - 2 * (p[0] + p[1] + p[2]);
    return l;
}

TLayoutInput DesignLayoutInput(int dpi)
{
    const TLayoutInput design;
    const TScale S{dpi};
    TLayoutInput in;
    in.Dpi = dpi;
    // A field left out of this list keeps its default, unscaled.
    for (auto field : {&TLayoutInput::ClientWidth, &TLayoutInput::ClientHeight, &TLayoutInput::StatusBarHeight,
                       &TLayoutInput::LeftBoxHeight, &TLayoutInput::RightBoxHeight, &TLayoutInput::LeftBrowseWidth,
                       &TLayoutInput::RightBrowseWidth, &TLayoutInput::CompareWidth, &TLayoutInput::BoxTop,
                       &TLayoutInput::LeftBoxLeft, &TLayoutInput::ButtonTop, &TLayoutInput::ListTop,
                       &TLayoutInput::Panel1Width, &TLayoutInput::Panel2Width, &TLayoutInput::Panel4Width,
                       &TLayoutInput::Panel5Width})
        in.*field = S(design.*field);
    return in;
}

namespace {

bool Usable(const TLayout& l, const TLayoutInput& in)
{
    for (const TRect& r : {l.LeftBox, l.LeftBrowse, l.Compare, l.RightBox, l.RightBrowse, l.LeftList,
                           l.Overview, l.RightList, l.LeftFormat, l.RightFormat})
        if (r.Width() < 0 || r.Height() < 0)
            return false;
    for (int w : l.PanelWidths)
        if (w < 0)
            return false;
    return l.LeftList.Height() >= in.MinListHeight && l.RightList.Height() >= in.MinListHeight &&
           l.PanelWidths[0] >= in.MinNamePanelWidth && l.PanelWidths[6] >= in.MinNamePanelWidth;
}

} // namespace

TPoint MinimumClientSize(const TLayoutInput& in, bool counterWidthsKept)
{
    // Every size grows with the client size, so the first size that works
    // is the minimum; widths and heights are independent of each other.
    constexpr int kLimit = 1 << 16;
    TLayoutInput probe = in;
    // Counters that may shrink let a narrower window pass Usable.
    probe.CountersGiveWay = !counterWidthsKept;
    // The height is held at the limit so that the loop below tests the width alone; the second
    // loop swaps the two.
    probe.ClientHeight = kLimit;
    int w = 0;
    for (probe.ClientWidth = 0; probe.ClientWidth < kLimit; ++probe.ClientWidth)
        if (Usable(ComputeLayout(probe), in))
            break;
    w = probe.ClientWidth;
    probe.ClientWidth = kLimit;
    for (probe.ClientHeight = 0; probe.ClientHeight < kLimit; ++probe.ClientHeight)
        if (Usable(ComputeLayout(probe), in))
            break;
    // Either size comes back as kLimit when nothing below it works.
    return {w, probe.ClientHeight};
}

} // namespace zw
