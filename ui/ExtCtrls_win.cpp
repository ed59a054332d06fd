/*
 * Gives the scroll box its optional frame and the image control its bitmap, sizing and painting.
 * Both extend the inherited creation parameters with their own window class name. TImage paints
 * from its own copy, which SetPicture refills.
 */
#include "ui/ExtCtrls_win.h"

namespace zw {

// --- TScrollBox ----------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner)
{
    TControl::SetBounds(0, 0, 185, 41);
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = u"ZwScrollBox";
    Params.Style |= WS_CLIPCHILDREN;
    if (FBorderStyle == TBorderStyle::bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    // The frame style is applied in CreateParams, so a change needs a new window.
    RecreateWnd();
}

// --- TImage --------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControl::SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.WinClassName = u"ZwImage";
}

void TImage::SetPicture(TBitmap& source)
{
    // Resizing the picture to receive a copy of itself would alter the source before it is drawn.
    if (&source == &FPicture)
        return;
    FPicture.SetSize(source.Width(), source.Height());
    if (source.Width() > 0 && source.Height() > 0)
        FPicture.Canvas().Draw(0, 0, source);
    if (FAutoSize)
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TImage::SetAutoSize(bool v)
{
    if (v == FAutoSize)
        return;
    FAutoSize = v;
    // An empty picture keeps the current size here, while SetPicture passes even 0 by 0 to
    // SetBounds.
    if (v && FPicture.Width() > 0)
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
}

void TImage::Paint()
{
    TCanvas& c = Canvas();
    // Callers can reach this brush through Canvas, so each paint sets it up afresh.
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    if (FPicture.Width() > 0 && FPicture.Height() > 0)
        c.Draw(0, 0, FPicture);
}

} // namespace zw
