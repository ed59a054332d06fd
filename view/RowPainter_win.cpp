#include "view/RowPainter_win.h"

#include "engine/CharMarkCache.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <string>

namespace zw {

namespace {

std::u16string Decimal(long long n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

} // namespace

void TRowPainter::Paint(TScrollControl& list, TSide side, int index, const TRect& rect)
{
    if (!FRows || index < 0 || static_cast<size_t>(index) >= FRows->RowCount())
        return;
    TCanvas& canvas = list.Canvas();
    canvas.Font().Assign(list.Font());
    const TScale S = FScale;
    const auto row = static_cast<size_t>(index);
    // Marks of the statuses (high contrast) stand left of the numbers.
    const int markWidth = FPalette.Marks ? canvas.TextWidth(u"W") + S(2) : 0;
    const int gutter = canvas.TextWidth(Decimal(static_cast<long long>(FRows->RowCount()))) + S(4) + markWidth;
    const TRowLine own = FRows->Line(side, row);
    const TRect text{rect.Left + gutter, rect.Top, rect.Right, rect.Bottom};
    const TRect gutterRect{0, rect.Top, gutter, rect.Bottom};

    if (!own.Present) {
        canvas.Brush().SetBitmap(&FHatch);
        canvas.FillRect(text);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(FPalette.Gutter);
        canvas.FillRect(gutterRect);
    } else {
        const EditOp step = FRows->Step(row);
        const bool blank = FRows->Blank(row);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(LineColor(FPalette, step, true, blank).value_or(list.Color()));
        canvas.Font().SetColor(FPalette.Text);
        const std::u16string ownText = own.Text.Str();
        bool byCharacter = step == EditOp::Changed;
        std::u16string otherText;
        if (step == EditOp::Changed || step == EditOp::Equal) {
            otherText = FRows->Line(Opposite(side), row).Text.Str();
            // An equal pair whose texts differ matched thanks to the options:
            // what they ignored is shown muted, so nothing is hidden.
            byCharacter = byCharacter || ownText != otherText;
        }
        if (byCharacter) {
            canvas.FillRect(text);
            PaintCharacters(list, text, ownText, otherText);
        } else {
            canvas.TextRect(text, text.Left + S(2), text.Top + S(2), ownText);
        }
        const char16_t mark = FPalette.Marks ? StatusMark(step, true, blank) : 0;
        if (mark)
            PaintStatusWithoutColour(list, TRect{gutter, rect.Top, list.ClientWidth(), rect.Bottom}, step);
        canvas.Brush().SetColor(FPalette.Gutter);
        canvas.Font().SetColor(FPalette.GutterText);
        const std::u16string number = Decimal(own.Number);
        canvas.TextRect(gutterRect, gutter - canvas.TextWidth(number) - S(2), rect.Top + S(2), number);
        if (mark)
            canvas.TextOut(S(2), rect.Top + S(2), std::u16string(1, mark));
    }
    if (list.ItemIndex() == index)
        canvas.DrawFocusRect(TRect{gutter, rect.Top, list.ClientWidth(), rect.Bottom});
}

void TRowPainter::PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                                  std::u16string_view other)
{
    TCanvas& canvas = list.Canvas();
    const std::vector<TCharMark>& marks = FMarks.Own(own, other, FRows->Options());
    const int advance = canvas.TextWidth(u"W");
    // Characters scrolled far out of view on either side need no drawing.
    const int clipRight = list.ClientWidth();
    int x = 0;
    for (size_t i = 0; i < own.size() && i < marks.size(); ++i) {
        const int left = textRect.Left + FScale(2) + x;
        if (left > clipRight)
            break;
        if (left + advance >= 0) {
            const TCharMark mark = marks[i];
            canvas.Font().SetColor(mark == TCharMark::Same      ? FPalette.Text
                                   : mark == TCharMark::Ignored ? FPalette.IgnoredChar
                                                                : FPalette.DifferingChar);
            canvas.TextOut(left, textRect.Top + FScale(2), own.substr(i, 1));
        }
        x += advance;
    }
    canvas.Font().SetColor(FPalette.Text);
}

void TRowPainter::PaintStatusWithoutColour(TScrollControl& list, const TRect& area, EditOp step)
{
    // A frame of its own per status: solid changed, thick added, dotted
    // removed; in the text colour, so it shows in any scheme.
    TCanvas& canvas = list.Canvas();
    const TBrushStyle brush = canvas.Brush().Style();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(FPalette.Text);
    canvas.Pen().SetStyle(step == EditOp::Removed ? psDot : psSolid);
    canvas.Pen().SetWidth(step == EditOp::Added ? std::max(2, FScale(2)) : 1);
    canvas.Rectangle(area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(brush);
}

} // namespace zw
