#include "Layout.h"

namespace zw {

TLayout ComputeLayout(const TLayoutInput& in)
{
    const int W = in.ClientWidth, H = in.ClientHeight;
    TLayout l;

    const int comboWidth = (W - 150) / 2;
    l.ComboBox1 = Bounds(in.ComboBox1Left, in.ComboBoxTop, comboWidth, in.ComboBox1Height);
    const int sb2Left = W - in.SpeedButton2Width - 8;

    const int w = (W - 16 - 80) / 2;
    const int listHeight = H - in.StatusBarHeight - 8 - in.ListTop;
    l.ListBox1 = Bounds(8, in.ListTop, w, listHeight);
    l.ListBox2 = Bounds(W - w - 8, in.ListTop, w, listHeight);
    l.ScrollBox1 = Bounds(l.ListBox1.Right + 4, in.ListTop, l.ListBox2.Left - l.ListBox1.Right - 8, listHeight);

    const int sb1Left = l.ListBox1.Right - in.SpeedButton1Width;
    l.ComboBox2 = Bounds(l.ListBox2.Left, in.ComboBoxTop, comboWidth, in.ComboBox2Height);
    l.SpeedButton1 = Bounds(sb1Left, in.SpeedButtonTop, in.SpeedButton1Width, in.ComboBox1Height + 2);
    l.SpeedButton2 = Bounds(sb2Left, in.SpeedButtonTop, in.SpeedButton2Width, in.ComboBox2Height + 2);

    const int a = sb1Left + in.SpeedButton1Width;
    const int sb3Left = a + (l.ComboBox2.Left - a - in.SpeedButton3Width) / 2;
    l.SpeedButton3 = Bounds(sb3Left, in.SpeedButtonTop, in.SpeedButton3Width, in.ComboBox1Height + 2);

    auto& p = l.PanelWidths;
    p[1] = in.Panel1Width;
    p[2] = in.Panel2Width;
    p[4] = in.Panel4Width;
    p[5] = in.Panel5Width;
    p[0] = l.ListBox1.Width() - 15 - p[1] - p[2];
    p[6] = l.ListBox2.Width() - 15 - p[4] - p[5];
    p[3] = W - 2 * (p[0] + p[1] + p[2]);
    return l;
}

namespace {

bool NothingNegative(const TLayout& l)
{
    for (const TRect& r : {l.ComboBox1, l.SpeedButton1, l.SpeedButton3, l.ComboBox2, l.SpeedButton2, l.ListBox1,
                           l.ScrollBox1, l.ListBox2})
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
