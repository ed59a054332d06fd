// Laying out the main window's controls whenever its size changes.

#include "app/MainForm_win.h"

#include "app/Layout.h"
#include "ui/ComCtrls_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

namespace {

void Place(TControl& c, const TRect& r)
{
    c.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

void TMainForm::FormResize(TObject*)
{
    if (!ListBox1 || !StatusBar1 || !PaintTable1)
        return;
    TLayoutInput in;
    in.ClientWidth = ClientWidth();
    in.ClientHeight = ClientHeight();
    in.StatusBarHeight = StatusBar1->Height();
    in.ComboBox1Height = ComboBox1->Height();
    in.ComboBox2Height = ComboBox2->Height();
    in.SpeedButton1Width = SpeedButton1->Width();
    in.SpeedButton2Width = SpeedButton2->Width();
    in.SpeedButton3Width = SpeedButton3->Width();
    in.Panel1Width = StatusBar1->Panels()[1]->Width();
    in.Panel2Width = StatusBar1->Panels()[2]->Width();
    in.Panel4Width = StatusBar1->Panels()[4]->Width();
    in.Panel5Width = StatusBar1->Panels()[5]->Width();
    // Below the smallest size the layout would give negative widths: the
    // controls keep the smallest layout and the window clips them.
    const TPoint minimum = MinimumClientSize(in);
    in.ClientWidth = std::max(in.ClientWidth, minimum.X);
    in.ClientHeight = std::max(in.ClientHeight, minimum.Y);
    const TLayout l = ComputeLayout(in);

    Place(*ComboBox1, l.ComboBox1);
    Place(*SpeedButton2, l.SpeedButton2);
    Place(*ListBox1, l.ListBox1);
    Place(*ListBox2, l.ListBox2);
    Place(*ScrollBox1, l.ScrollBox1);
    Place(*SpeedButton1, l.SpeedButton1);
    Place(*ComboBox2, l.ComboBox2);
    Place(*SpeedButton3, l.SpeedButton3);
    for (int i : {0, 3, 6})
        StatusBar1->Panels()[i]->SetWidth(l.PanelWidths[static_cast<size_t>(i)]);
    UpdateViewMetrics();
}

} // namespace zw
