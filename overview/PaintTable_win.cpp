/*
 * Hands painting and accessibility requests to callbacks, and answers the dialog key and
 * background messages itself, while other messages go on to the base class.
 */
#include "overview/PaintTable_win.h"

namespace zw {

TPaintTable::TPaintTable(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() | csCaptureMouse | csReplicatable);
    SetBounds(Left(), Top(), 105, 105);
}

void TPaintTable::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.WinClassName = u"ZwPaintTable";
}

void TPaintTable::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        DefaultHandler(m);
        m.Result = DLGC_WANTARROWS;
        return;
    case WM_ERASEBKGND:
        // Returning here keeps the base class from erasing; 0 tells Windows that the background
        // was not erased.
        m.Result = 0;
        return;
    case WM_GETOBJECT:
        if (OnGetObject) {
            // An answer of 0 falls through to the base class.
            if (const LRESULT answer = OnGetObject(m.WParam, m.LParam)) {
                m.Result = answer;
                return;
            }
        }
        break;
    default:
        break;
    }
    TCustomControl::WndProc(m);
}

void TPaintTable::Paint()
{
    TCanvas& c = Canvas();
    // Font and brush colour are set before OnPaint runs, so a handler can fill with the control's
    // colour at once.
    c.Font().Assign(Font());
    c.Brush().SetColor(Color());
    if (Designing()) {
        c.Brush().SetStyle(bsSolid);
        c.FillRect(ClientRect());
        c.Pen().SetStyle(psDash);
        c.Brush().SetStyle(bsClear);
        c.Rectangle(0, 0, Width(), Height());
    }
    if (OnPaint)
        OnPaint(this);
}

} // namespace zw
