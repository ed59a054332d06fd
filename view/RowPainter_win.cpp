#include "view/RowPainter_win.h"

#include "compare/DisplayRow.h"
#include "compare/StatusColors.h"
#include "engine/CharDiffCache.h"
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

void TRowPainter::Paint(TScrollControl& list, int index, const TRect& rect)
{
    TCanvas& canvas = list.Canvas();
    canvas.Font().Assign(list.Font());
    const TScale S = FScale;
    const int gutter = canvas.TextWidth(Decimal(list.Items().Count())) + S(4);
    const TDisplayRow row = DecodeRow(list.Items()[index]);
    const char16_t status = row.Own.Status();
    const TRect text{rect.Left + gutter, rect.Top, rect.Right, rect.Bottom};
    const TRect gutterRect{0, rect.Top, gutter, rect.Bottom};

    if (status == csFiller) {
        canvas.Brush().SetBitmap(&FHatch);
        canvas.FillRect(text);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(clInfoBk);
        canvas.FillRect(gutterRect);
    } else {
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(StatusColor(status).value_or(list.Color()));
        canvas.Font().SetColor(clBlack);
        if (status == csChanged) {
            canvas.FillRect(text);
            PaintCharacters(list, text, row.Own.Text(), row.Other.Text());
        } else {
            canvas.TextRect(text, text.Left + S(2), text.Top + S(2), row.Own.Text());
        }
        canvas.Brush().SetColor(clInfoBk);
        canvas.Font().SetColor(clBlack);
        const std::u16string number = Decimal(row.Own.Number);
        canvas.TextRect(gutterRect, gutter - canvas.TextWidth(number) - S(2), rect.Top + S(2), number);
    }
    if (list.ItemIndex() == index)
        canvas.DrawFocusRect(TRect{gutter, rect.Top, list.ClientWidth(), rect.Bottom});
}

void TRowPainter::PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                                  std::u16string_view other)
{
    TCanvas& canvas = list.Canvas();
    const TCharDiffList& diffs = FDiffs.Get(own, other);
    const int advance = canvas.TextWidth(u"W");
    // Characters scrolled far out of view on either side need no drawing.
    const int clipRight = list.ClientWidth();
    int x = 0;
    for (const TCharDiff& d : diffs) {
        if (d.CharStatus == csAdded)
            continue;
        const int left = textRect.Left + FScale(2) + x;
        if (left > clipRight)
            break;
        if (left + advance >= 0) {
            canvas.Font().SetColor(d.CharStatus == csEqual ? clBlack : kDifferingCharColor);
            canvas.TextOut(left, textRect.Top + FScale(2), std::u16string_view(&d.Character, 1));
        }
        x += advance;
    }
    canvas.Font().SetColor(clBlack);
}

} // namespace zw
