/*
 * Ties a document view to its window: SetView takes the view, places it through Resize and shows
 * its texts through ViewChanged, and WndProc lets it hold back a close.
 */
#include "app/MergeHost_win.h"

#include "ui/Dpi_win.h"
#include "ui/StdCtrls_win.h"
#include "view/AskBox_win.h"

namespace zw {

namespace {

constexpr int kStatusHeight = 20;

} // namespace

TMergeHost::TMergeHost() : TForm(nullptr)
{
    SetPosition(TPosition::poDefaultPosOnly);
    SetBounds(0, 0, 1100, 700);
    SetCaption(u"Zwilix 1.0");
    HandleNeeded();
    FScale = TScale{WindowDpi(Handle())};
    FStatus = std::make_unique<TLabel>(nullptr);
    FStatus->SetParent(this);
}

// The view goes while this object is still a whole TMergeHost, so calls it makes to its host still
// arrive here.
TMergeHost::~TMergeHost() { FView.reset(); }

void TMergeHost::SetView(std::unique_ptr<TDocumentView> view)
{
    FView = std::move(view);
    Resize();
    ViewChanged(*FView);
}

void TMergeHost::ViewChanged(TDocumentView& view)
{
    SetCaption(u"Zwilix 1.0 - " + view.Caption());
    FStatus->SetCaption(view.StatusText());
}

TAnswer TMergeHost::Ask(const TQuestion& question) { return AskInMessageBox(Handle(), question); }

void TMergeHost::Resize()
{
    TForm::Resize();
    const int status = FScale(kStatusHeight);
    const int w = ClientWidth(), h = ClientHeight();
    // Either member can still be null, since sizing may come before it is set. Unscaled, a client
    // height of 700 gives the view 680 and puts the label at 682.
    if (FStatus)
        FStatus->SetBounds(FScale(4), h - status + FScale(2), w - FScale(8), status - FScale(4));
    if (FView)
        FView->SetBounds(RECT{0, 0, w, h - status});
}

void TMergeHost::WndProc(TMessage& message)
{
    // Unsaved work and open conflicts are asked about before the window goes.
    if (message.Msg == WM_CLOSE && FView && !FView->MayClose()) {
        // Without the base handler the close goes no further and the window stays.
        message.Result = 0;
        return;
    }
    TForm::WndProc(message);
    // The focus can go to the view only once the window is shown.
    if (message.Msg == WM_ACTIVATE && LOWORD(message.WParam) != WA_INACTIVE && FView && !FFocused) {
        FFocused = true;
        FView->Focus();
    }
}

} // namespace zw
