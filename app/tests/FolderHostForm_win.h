/*
 * Hosts one folder view in a plain form and answers the calls that the view makes to its host.
 * Open builds the view and shows it before sizing it to the client area and giving it the focus;
 * each later WM_SIZE sizes it again. Requests to open a pair and texts to be spoken are only
 * stored, then shown by ViewChanged, which rebuilds the whole caption each time.
 */
#pragma once
// A bare window holding one folder comparison, for the tests and the bench
// that look at the folder view alone: its caption says what the view's status
// says, which pair it last asked to open and what it last said to readers.

#include "app/FolderView_win.h"

#include "look/Palette.h"
#include "ui/Forms_win.h"

#include <windows.h>

#include <memory>

namespace zw {

class THostForm final : public TForm, public TDocumentHost {
public:
    THostForm() : TForm(nullptr) {}
    TFolderView& View() { return *FView; }
    void Open(const std::u16string& left, const std::u16string& right)
    {
        FView = std::make_unique<TFolderView>(*this, left, right);
        FView->Show(true);
        Place();
        FView->Focus();
    }

    TWinControl& Parent() override { return *this; }
    void OpenComparison(const std::u16string& left, const std::u16string& right,
                        const std::vector<std::u16string>&, bool, bool) override
    {
        // Nothing is opened here: the pair is kept and the caption rebuilt at once, so the request
        // can be seen from outside.
        FOpened = left + u" | " + right;
        ViewChanged(*FView);
    }
    void ViewChanged(TDocumentView& view) override
    {
        std::u16string caption = u"Folder host: " + view.StatusText();
        if (!FOpened.empty())
            caption += u"; opened " + FOpened;
        if (!FSaid.empty())
            caption += u"; said " + FSaid;
        SetCaption(caption);
    }
    TAnswer Ask(const TQuestion& q) override
    {
        const UINT kind = q.Kind == TQuestion::YesNo ? MB_YESNO : q.Kind == TQuestion::OkCancel ? MB_OKCANCEL
                          : q.Kind == TQuestion::YesNoCancel                                    ? MB_YESNOCANCEL
                                                                                                : MB_OK;
        const int a = MessageBoxW(Handle(), reinterpret_cast<const wchar_t*>(q.Text.c_str()), L"Folder host", kind);
        // Whatever is not Yes, No or OK counts as Cancel, including the 0 that MessageBoxW returns
        // when it fails.
        return a == IDYES ? TAnswer::Yes : a == IDNO ? TAnswer::No : a == IDOK ? TAnswer::Ok : TAnswer::Cancel;
    }
    void Say(const std::u16string& text) override
    {
        FSaid = text;
        ViewChanged(*FView);
    }
    const TPalette& Palette() const override { return kLightPalette; }
    TScale Scale() const override { return {}; }
    void SetExitCode(int) override {}

    void WndProc(TMessage& m) override
    {
        TForm::WndProc(m);
        if (m.Msg == WM_SIZE)
            Place();
    }

private:
    void Place()
    {
        // The form is sized and shown before Open is called, so WM_SIZE can arrive while there is
        // no view to place.
        if (!FView || !HandleAllocated())
            return;
        RECT r;
        GetClientRect(Handle(), &r);
        FView->SetBounds(r);
    }
    std::unique_ptr<TFolderView> FView;
    std::u16string FOpened, FSaid;
};

} // namespace zw
