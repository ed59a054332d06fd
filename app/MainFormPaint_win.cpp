// Painting one row of either list: the line number gutter, the status
// colour or the filler hatch, the text (a changed row character by
// character, differing characters in red) and the focus rectangle.

#include "app/MainForm_win.h"

#include "compare/DisplayRow.h"
#include "engine/CharDiffCache.h"
#include "ui/ExtCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <string>

namespace zw {

namespace {

// Paints list rows straight from the strings the lists hold. Both draw handlers go through
// DrawListItem, which decodes the entry, fills by status and draws the gutter over the text,
// handing rows marked '*' to CharacterPass. That step takes its differences from FCharDiffs and
// places each character itself. The canvas is shared, so brush and font are set again for each
// row.
constexpr TColor kChanged = RGBColor(255, 185, 185);
constexpr TColor kAdded = RGBColor(138, 255, 138);
constexpr TColor kRemoved = RGBColor(154, 214, 250);
constexpr TColor kRed = RGBColor(255, 0, 0);

// Digits and a minus sign are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Decimal(long long n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

} // namespace

void TMainForm::ListBox1DrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState)
{
    DrawListItem(*ListBox1, Index, Rect);
}

void TMainForm::ListBox2DrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState)
{
    DrawListItem(*ListBox2, Index, Rect);
}

void TMainForm::DrawListItem(TScrollControl& list, int Index, const TRect& Rect)
{
    TCanvas& canvas = list.Canvas();
    canvas.Font().Assign(list.Font());
    // Measured from the row count, not this row's number, so the gutter is equally wide on every
    // row. With digits 7 pixels wide, 1200 rows give 28 + 4 = 32, and number 45 starts at 32 - 14
    // - 2 = 16.
    const int gutter = canvas.TextWidth(Decimal(list.Items().Count())) + 4;
    const TDisplayRow row = DecodeRow(list.Items()[Index]);
    const char16_t status = row.Own.Status();
    const TRect text{Rect.Left + gutter, Rect.Top, Rect.Right, Rect.Bottom};
    // Starts at 0 rather than Rect.Left, so the gutter stays put when the text is shifted
    // sideways.
    const TRect gutterRect{0, Rect.Top, gutter, Rect.Bottom};

    if (status == csFiller) {
        canvas.Brush().SetBitmap(&Image1->Picture());
        canvas.FillRect(text);
        // The brush only borrows Image1's picture; it is detached before the gutter gets its plain
        // colour.
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(clInfoBk);
        canvas.FillRect(gutterRect);
    } else {
        canvas.Brush().SetBitmap(nullptr);
        switch (status) {
        case u'*': canvas.Brush().SetColor(kChanged); break;
        case u'+': canvas.Brush().SetColor(kAdded); break;
        case u'-': canvas.Brush().SetColor(kRemoved); break;
        default: canvas.Brush().SetColor(list.Color()); break;
        }
        canvas.Font().SetColor(clBlack);
        if (status == u'*') {
            // CharacterPass draws characters only, so the row's background must be there first.
            canvas.FillRect(text);
            CharacterPass(list, text, row.Own.Text(), row.Other.Text());
        } else {
            canvas.TextRect(text, text.Left + 2, text.Top + 2, row.Own.Text());
        }
        canvas.Brush().SetColor(clInfoBk);
        canvas.Font().SetColor(clBlack);
        const std::u16string number = Decimal(row.Own.Number);
        canvas.TextRect(gutterRect, gutter - canvas.TextWidth(number) - 2, Rect.Top + 2, number);
    }
    // Comes last because Windows draws a focus rectangle by inverting pixels, which a later fill
    // would wipe out.
    if (list.ItemIndex() == Index)
        canvas.DrawFocusRect(TRect{gutter, Rect.Top, list.ClientWidth(), Rect.Bottom});
}

void TMainForm::CharacterPass(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                              std::u16string_view other)
{
    TCanvas& canvas = list.Canvas();
    const TCharDiffList& diffs = FCharDiffs->Get(own, other);
    const int advance = canvas.TextWidth(u"W");
    // Characters scrolled far out of view on either side need no drawing.
    const int clipRight = list.ClientWidth();
    int x = 0;
    for (const TCharDiff& d : diffs) {
        // A '+' entry belongs to the other text and takes no cell here: for = c, = a, + r, = t,
        // the t lands in the third cell.
        if (d.CharStatus == u'+')
            continue;
        const int left = textRect.Left + 2 + x;
        if (left > clipRight)
            break;
        // A cell partly in view is still drawn: with an advance of 8, left = -5 passes and left =
        // -9 does not.
        if (left + advance >= 0) {
            canvas.Font().SetColor(d.CharStatus == u'=' ? clBlack : kRed);
            canvas.TextOut(left, textRect.Top + 2, std::u16string_view(&d.Character, 1));
        }
        x += advance;
    }
    canvas.Font().SetColor(clBlack);
}

void TMainForm::ListBox1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    ListBox2->SetItemIndex(ListBox1->ItemIndex());
}

void TMainForm::ListBox2MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    ListBox1->SetItemIndex(ListBox2->ItemIndex());
}

} // namespace zw
