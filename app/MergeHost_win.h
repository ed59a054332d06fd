#pragma once
// A window of its own for one merge view, as git mergetool starts the
// program: the view fills it above a status line, its caption and status
// follow the view, questions are message boxes, and closing asks the view
// first. What the view sets as the exit code is the program's.

#include "ui/Forms_win.h"
#include "view/DocumentView_win.h"

#include <memory>

namespace zw {

class TLabel;

class TMergeHost final : public TForm, public TDocumentHost {
public:
    TMergeHost();
    ~TMergeHost() override;

    // The view shown; the host owns it from now on.
    void SetView(std::unique_ptr<TDocumentView> view);
    TDocumentView* View() const { return FView.get(); }
    int ExitCode() const { return FExitCode; }

    TWinControl& Parent() override { return *this; }
    void OpenComparison(const std::u16string&, const std::u16string&, const std::vector<std::u16string>&) override {}
    void ViewChanged(TDocumentView& view) override;
    TAnswer Ask(const TQuestion& question) override;
    const TPalette& Palette() const override { return kLightPalette; }
    TScale Scale() const override { return FScale; }
    void SetExitCode(int code) override { FExitCode = code; }

    void WndProc(TMessage& message) override;

protected:
    void Resize() override;

private:
    std::unique_ptr<TLabel> FStatus;
    std::unique_ptr<TDocumentView> FView;
    TScale FScale;
    int FExitCode = 1;
    bool FFocused = false;  // the view was given the focus once shown
};

} // namespace zw
