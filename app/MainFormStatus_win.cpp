// The status bar's own panels: the two file names shortened to fit and the
// identical/different mark.

#include "MainForm_win.h"

#include "app/PathFit.h"
#include "ui/ComCtrls_win.h"

#include <algorithm>

namespace zw {

namespace {

constexpr int kMarkSize = 16;

// A disc with a white sign, 16 x 16 at 96 DPI and drawn afresh at every
// scale: a check mark (identical) or a bar (different).
void DrawMark(TBitmap& image, TBitmap& mask, TColor disc, bool check, const TScale& S)
{
    const int size = S(kMarkSize);
    image.SetSize(size, size);
    mask.SetSize(size, size);
    TCanvas& c = image.Canvas();
    TCanvas& m = mask.Canvas();
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, 0, size, size));
    m.Brush().SetColor(clWhite);
    m.FillRect(Rect(0, 0, size, size));
    c.Brush().SetColor(disc);
    c.Pen().SetColor(disc);
    c.Ellipse(0, 0, size, size);
    m.Brush().SetColor(clBlack);
    m.Pen().SetColor(clBlack);
    m.Ellipse(0, 0, size, size);
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(S(2));
    if (check) {
        c.MoveTo(S(4), S(8));
        c.LineTo(S(7), S(11));
        c.LineTo(S(12), S(5));
    } else {
        c.MoveTo(S(4), S(8));
        c.LineTo(S(12), S(8));
    }
    c.Pen().SetWidth(1);
}

} // namespace

void TMainForm::CreateMarks()
{
    ImageList1->Clear();
    ImageList1->SetSize(FScale(kMarkSize), FScale(kMarkSize));
    TBitmap image, mask;
    DrawMark(image, mask, RGBColor(0, 160, 0), true, FScale);
    ImageList1->Add(image, &mask);
    DrawMark(image, mask, RGBColor(220, 0, 0), false, FScale);
    ImageList1->Add(image, &mask);
}

std::u16string TMainForm::StatusPanelName(int index) const
{
    if (const TDocumentView* view = ActiveView())
        return index == 0 ? view->StatusText() : std::u16string();
    if (index == 0 || index == 6) {
        // As drawn: what is wrong with the named file, or the compared name
        // with the mark of changes not saved.
        const TSide side = index == 0 ? TSide::Left : TSide::Right;
        const std::u16string problem = FileProblemText(side);
        if (!problem.empty())
            return problem;
        return (Modified(side) ? u"* " : u"") + StatusBar1->Panels()[index]->Text();
    }
    if (index != 3)
        return StatusBar1->Panels()[index]->Text();
    if (FShown->LAdd < 0 || FShown->LChange < 0 || FShown->RAdd < 0 || FShown->RChange < 0)
        return {};
    return FShown->LAdd == 0 && FShown->LChange == 0 && FShown->RAdd == 0 && FShown->RChange == 0 ? u"Files are identical" : u"Files differ";
}

void TMainForm::StatusBar1DrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)
{
    TCanvas& canvas = StatusBar->Canvas();
    const int index = Panel->Index();
    if (const TDocumentView* view = ActiveView()) {
        if (index == 0)
            canvas.TextRect(Rect, Rect.Left + FScale(2), Rect.Top, view->StatusText());
        return;
    }
    if (index == 0 || index == 6) {
        const TMeasure measure = [&](std::u16string_view s) { return canvas.TextWidth(s); };
        const TCompareDocument::TFileProblem& problem = FShown->Document->FileProblem(index == 0 ? TSide::Left : TSide::Right);
        std::u16string text;
        if (problem.What.empty()) {
            // A side with changes not yet saved is marked before its name.
            const std::u16string mark = Modified(index == 0 ? TSide::Left : TSide::Right) ? u"* " : u"";
            text = mark + FitPathToName(measure, Panel->Text(), Rect.Width() - measure(mark));
        } else {
            // What is wrong first; the name gets what room is left.
            const std::u16string full = FileProblemText(index == 0 ? TSide::Left : TSide::Right);
            const std::u16string head = problem.What + (problem.Name.empty() ? u"" : u": ");
            const std::u16string tail = full.substr(head.size() + problem.Name.size());
            const int room = Rect.Width() - measure(head) - measure(tail);
            text = head + FitPathToName(measure, problem.Name, std::max(0, room)) + tail;
        }
        canvas.TextRect(Rect, Rect.Left + FScale(2), Rect.Top, text);
    } else if (index == 3) {
        if (FShown->LAdd >= 0 && FShown->LChange >= 0 && FShown->RAdd >= 0 && FShown->RChange >= 0) {
            const int image = FShown->LAdd == 0 && FShown->LChange == 0 && FShown->RAdd == 0 && FShown->RChange == 0 ? 0 : 1;
            ImageList1->Draw(canvas, Rect.Left + (Rect.Width() - ImageList1->Width()) / 2, Rect.Top, image);
        }
    }
}

} // namespace zw
