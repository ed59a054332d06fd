#include "Layout.h"

namespace zw {

TLayout ComputeLayout(const TLayoutInput& in)
{
    const int W = in.ClientWidth, H = in.ClientHeight;
    TLayout l;

    const int boxWidth = (W - 150) / 2;
    l.LeftBox = Bounds(in.LeftBoxLeft, in.BoxTop, boxWidth, in.LeftBoxHeight);
    const int rightBrowseLeft = W - in.RightBrowseWidth - 8;

    const int w = (W - 16 - 80) / 2;
    const int listHeight = H - in.StatusBarHeight - 8 - in.ListTop;
    l.LeftList = Bounds(8, in.ListTop, w, listHeight);
    l.RightList = Bounds(W - w - 8, in.ListTop, w, listHeight);
    l.Overview = Bounds(l.LeftList.Right + 4, in.ListTop, l.RightList.Left - l.LeftList.Right - 8, listHeight);

    const int leftBrowseLeft = l.LeftList.Right - in.LeftBrowseWidth;
    l.RightBox = Bounds(l.RightList.Left, in.BoxTop, boxWidth, in.RightBoxHeight);
    l.LeftBrowse = Bounds(leftBrowseLeft, in.ButtonTop, in.LeftBrowseWidth, in.LeftBoxHeight + 2);
    l.RightBrowse = Bounds(rightBrowseLeft, in.ButtonTop, in.RightBrowseWidth, in.RightBoxHeight + 2);

    const int a = leftBrowseLeft + in.LeftBrowseWidth;
    const int compareLeft = a + (l.RightBox.Left - a - in.CompareWidth) / 2;
    l.Compare = Bounds(compareLeft, in.ButtonTop, in.CompareWidth, in.LeftBoxHeight + 2);

    auto& p = l.PanelWidths;
    p[1] = in.Panel1Width;
    p[2] = in.Panel2Width;
    p[4] = in.Panel4Width;
    p[5] = in.Panel5Width;
    p[0] = l.LeftList.Width() - 15 - p[1] - p[2];
    p[6] = l.RightList.Width() - 15 - p[4] - p[5];
    p[3] = W - 2 * (p[0] + p[1] + p[2]);
    return l;
}

namespace {

bool NothingNegative(const TLayout& l)
{
    for (const TRect& r : {l.LeftBox, l.LeftBrowse, l.Compare, l.RightBox, l.RightBrowse, l.LeftList,
                           l.Overview, l.RightList})
        if (r.Width() < 0 || r.Height() < 0)
            return false;
    for (int w : l.PanelWidths)
        if (w < 0)
            return false;
    return true;
}

} // namespace

TPoint MinimumClientSize(const TLayoutInput& in)
{
    // Every size grows with the client size, so the first size that works
    // is the minimum; widths and heights are independent of each other.
    constexpr int kLimit = 1 << 16;
    TLayoutInput probe = in;
    probe.ClientHeight = kLimit;
    int w = 0;
    for (probe.ClientWidth = 0; probe.ClientWidth < kLimit; ++probe.ClientWidth)
        if (NothingNegative(ComputeLayout(probe)))
            break;
    w = probe.ClientWidth;
    probe.ClientWidth = kLimit;
    for (probe.ClientHeight = 0; probe.ClientHeight < kLimit; ++probe.ClientHeight)
        if (NothingNegative(ComputeLayout(probe)))
            break;
    return {w, probe.ClientHeight};
}

} // namespace zw
