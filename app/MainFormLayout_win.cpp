// Laying out the main window's controls whenever its size changes.

#include "app/MainForm_win.h"

#include "app/Layout.h"
#include "ui/ComCtrls_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TabStrip_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

namespace {

void Place(TControl& c, const TRect& r)
{
    c.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

void TMainForm::SetLayoutMinimums(TLayoutInput& in) const
{
    constexpr int kRows = 3;
    constexpr int kNamePanelWidth = 16;
    // The border and a horizontal scroll bar take room from the rows.
    in.MinListHeight = kRows * ListBox1->ItemHeight() + 2 + GetSystemMetrics(SM_CYHSCROLL);
    in.MinNamePanelWidth = FScale(kNamePanelWidth);
}

void TMainForm::FormResize(TObject*)
{
    if (!ListBox1 || !StatusBar1 || !PaintTable1)
        return;
    // The layout's tops and margins at the window's scale; the controls'
    // own sizes as they are.
    TLayoutInput in = DesignLayoutInput(FScale.Dpi);
    in.ClientWidth = ClientWidth();
    in.ClientHeight = ClientHeight();
    in.StatusBarHeight = StatusBar1->Height();
    in.LeftBoxHeight = ComboBox1->Height();
    in.RightBoxHeight = ComboBox2->Height();
    in.LeftBrowseWidth = SpeedButton1->Width();
    in.RightBrowseWidth = SpeedButton2->Width();
    in.CompareWidth = SpeedButton3->Width();
    // Room for the widest format, "UTF-16 BE BOM · Mixed".
    constexpr int kFormatWidth = 128;
    in.FormatWidth = FScale(kFormatWidth);
    // The tab strip, when shown, takes the top and the rest moves down.
    const int strip = TabStrip1->Visible() ? TabStrip1->Height() : 0;
    in.BoxTop += strip;
    in.ButtonTop += strip;
    in.ListTop += strip;
    // The counters' own widths are the design's scaled (the panels hold
    // less while they give way).
    SetLayoutMinimums(in);
    // A window smaller than it asks to be (on a monitor smaller than that)
    // still shows every control inside it: the counters give way. Only below
    // the size where some width would be negative whatever gives way do the
    // controls keep that layout and the window clips them.
    const TPoint minimum = MinimumClientSize(in, false);
    in.ClientWidth = std::max(in.ClientWidth, minimum.X);
    in.ClientHeight = std::max(in.ClientHeight, minimum.Y);
    const TLayout l = ComputeLayout(in);

    Place(*ComboBox1, l.LeftBox);
    Place(*SpeedButton2, l.RightBrowse);
    Place(*ListBox1, l.LeftList);
    Place(*ListBox2, l.RightList);
    Place(*ScrollBox1, l.Overview);
    Place(*SpeedButton1, l.LeftBrowse);
    Place(*ComboBox2, l.RightBox);
    Place(*SpeedButton3, l.Compare);
    Place(*FormatLabel1, l.LeftFormat);
    Place(*FormatLabel2, l.RightFormat);
    // A view's status is one text: its first panel takes the whole bar.
    const bool view = ActiveView() != nullptr;
    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetWidth(view ? (i == 0 ? in.ClientWidth : 0) : l.PanelWidths[static_cast<size_t>(i)]);
    if (strip)
        TabStrip1->SetBounds(0, 0, ClientWidth(), strip);
    if (TDocumentView* view = ActiveView())
        view->SetBounds(ViewArea());
    UpdateViewMetrics();
}

} // namespace zw

namespace zw {

void TMainForm::KeepOnScreen()
{
    // The placement as restored (or the first one, at the design size scaled)
    // may be larger than the monitor, or partly off it: a window whose title
    // bar or lower edge cannot be reached cannot be moved or sized back. A
    // maximised or minimised window is placed by the system.
    const HWND window = Handle();
    if (IsZoomed(window) || IsIconic(window))
        return;
    // The window's own rectangle, not its placement's: before the window is
    // first shown the placement may still hold the size it was created with.
    RECT r;
    MONITORINFO monitor{sizeof monitor};
    if (!GetWindowRect(window, &r) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    // On a monitor smaller than the window's minimum (a small screen at a
    // large scale) the monitor wins: the window can then be smaller than
    // its layout would like rather than reach beyond the screen.
    Constraints().MinWidth = std::min<int>(Constraints().MinWidth, work.right - work.left);
    Constraints().MinHeight = std::min<int>(Constraints().MinHeight, work.bottom - work.top);
    const LONG width = std::min(r.right - r.left, work.right - work.left);
    const LONG height = std::min(r.bottom - r.top, work.bottom - work.top);
    const LONG left = std::clamp(r.left, work.left, work.right - width);
    const LONG top = std::clamp(r.top, work.top, work.bottom - height);
    if (left == r.left && top == r.top && width == r.right - r.left && height == r.bottom - r.top)
        return;
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zw
