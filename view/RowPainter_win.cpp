#include "view/RowPainter_win.h"

#include "compare/StatusColors.h"
#include "engine/CharMarkCache.h"
#include "view/ScrollControl_win.h"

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
    const int gutter = canvas.TextWidth(Decimal(static_cast<long long>(FRows->RowCount()))) + S(4);
    const TRowLine own = FRows->Line(side, row);
    const TRect text{rect.Left + gutter, rect.Top, rect.Right, rect.Bottom};
    const TRect gutterRect{0, rect.Top, gutter, rect.Bottom};

    if (!own.Present) {
        canvas.Brush().SetBitmap(&FHatch);
        canvas.FillRect(text);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(clInfoBk);
        canvas.FillRect(gutterRect);
    } else {
        const EditOp step = FRows->Step(row);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(LineColor(step, true, FRows->Blank(row)).value_or(list.Color()));
        canvas.Font().SetColor(clBlack);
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
        canvas.Brush().SetColor(clInfoBk);
        canvas.Font().SetColor(clBlack);
        const std::u16string number = Decimal(own.Number);
        canvas.TextRect(gutterRect, gutter - canvas.TextWidth(number) - S(2), rect.Top + S(2), number);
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
            canvas.Font().SetColor(mark == TCharMark::Same      ? clBlack
                                   : mark == TCharMark::Ignored ? kIgnoredCharColor
                                                                : kDifferingCharColor);
            canvas.TextOut(left, textRect.Top + FScale(2), own.substr(i, 1));
        }
        x += advance;
    }
    canvas.Font().SetColor(clBlack);
}

} // namespace zw
