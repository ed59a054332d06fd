#include "app/MergeHost_win.h"

#include "ui/Dpi_win.h"
#include "ui/StdCtrls_win.h"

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

TAnswer TMergeHost::Ask(const TQuestion& question)
{
    UINT flags = 0;
    switch (question.Kind) {
    case TQuestion::Tell: flags = MB_OK; break;
    case TQuestion::YesNo: flags = MB_YESNO; break;
    case TQuestion::OkCancel: flags = MB_OKCANCEL; break;
    case TQuestion::YesNoCancel: flags = MB_YESNOCANCEL; break;
    }
    switch (question.Tone) {
    case TQuestion::Ask: flags |= MB_ICONQUESTION; break;
    case TQuestion::Warning: flags |= MB_ICONWARNING; break;
    case TQuestion::Error: flags |= MB_ICONERROR; break;
    }
    switch (MessageBoxW(Handle(), reinterpret_cast<const wchar_t*>(question.Text.c_str()), L"Zwilix", flags)) {
    case IDYES: return TAnswer::Yes;
    case IDNO: return TAnswer::No;
    case IDOK: return TAnswer::Ok;
    default: return TAnswer::Cancel;
    }
}

void TMergeHost::Resize()
{
    TForm::Resize();
    const int status = FScale(kStatusHeight);
    const int w = ClientWidth(), h = ClientHeight();
    if (FStatus)
        FStatus->SetBounds(FScale(4), h - status + FScale(2), w - FScale(8), status - FScale(4));
    if (FView)
        FView->SetBounds(RECT{0, 0, w, h - status});
}

void TMergeHost::WndProc(TMessage& message)
{
    // Unsaved work and open conflicts are asked about before the window goes.
    if (message.Msg == WM_CLOSE && FView && !FView->MayClose()) {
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
