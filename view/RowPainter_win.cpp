#include "view/RowPainter_win.h"

#include "base/Decimal.h"
#include "compare/Moves.h"
#include "look/MovedColors.h"
#include "engine/CharMarkCache.h"
#include "ui/TextMeasure_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace zw {

void TRowPainter::Paint(TScrollControl& list, TSide side, int index, const TRect& rect)
{
    if (!FRows || index < 0 || static_cast<size_t>(index) >= FRows->RowCount())
        return;
    ++FRowsPainted;
    TCanvas& canvas = list.Canvas();
    canvas.Font().Assign(list.Font());
    const TScale S = FScale;
    const auto row = static_cast<size_t>(index);
    const int gutter = GutterWidth(canvas);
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
        // A moved line is the same line elsewhere: its row's other side is
        // no partner to mark its characters against, so it is drawn as a
        // line alone.
        const bool moved = Moved(side, row);
        const TMovedLook movedLook = MovedLook(FPalette);
        canvas.Brush().SetBitmap(nullptr);
        const std::optional<TColor> background = FBackground ? FBackground(row) : std::nullopt;
        canvas.Brush().SetColor(moved && movedLook.Row ? *movedLook.Row
                                : background       ? *background
                                                   : LineColor(FPalette, step, true, blank).value_or(list.Color()));
        canvas.Font().SetColor(FPalette.Text);
        const EditOp drawn = moved ? (side == TSide::Left ? EditOp::Removed : EditOp::Added) : step;
        const bool paired = drawn == EditOp::Changed || drawn == EditOp::Equal;
        const TLineText otherLine = paired ? FRows->Line(Opposite(side), row).Text : TLineText();
        if (own.Text.size() > kLongLine || otherLine.size() > kLongLine) {
            PaintLongLine(list, text, own.Text, paired ? std::optional<TLineText>(otherLine) : std::nullopt, drawn,
                          row, side);
        } else {
            PaintLine(list, text, own.Text, paired ? std::optional<TLineText>(otherLine) : std::nullopt, drawn,
                      row, side);
        }
        const char16_t mark = !FPalette.Marks ? 0 : moved ? movedLook.Mark : StatusMark(step, true, blank);

        if (mark)
            PaintStatusWithoutColour(list, TRect{gutter, rect.Top, list.ClientWidth(), rect.Bottom}, step);
        canvas.Brush().SetColor(FPalette.Gutter);
        canvas.Font().SetColor(FPalette.GutterText);
        const std::u16string number = Decimal(own.Number);
        canvas.TextRect(gutterRect, gutter - canvas.TextWidth(number) - S(2), rect.Top + S(2), number);
        if (mark)
            canvas.TextOut(S(2), rect.Top + S(2), std::u16string(1, mark));
    }
    // Every selected row has a frame: a selection of several rows shows as
    // one column of frames. The list with the focus, which the keys act on,
    // draws its selection in the selection colours (the gutter filled, the
    // frame solid); the other one keeps the dotted frame of an inactive
    // selection.
    if (list.ItemIndex() >= 0 && index >= list.SelFirst() && index <= list.SelLast()) {
        const TRect frame{gutter, rect.Top, list.ClientWidth(), rect.Bottom};
        if (list.HandleAllocated() && GetFocus() == list.Handle())
            PaintActiveSelection(canvas, gutterRect, frame, own.Present ? Decimal(own.Number) : std::u16string());
        else
            canvas.DrawFocusRect(frame);
    }
}

void TRowPainter::PaintActiveSelection(TCanvas& canvas, const TRect& gutterRect, const TRect& frame,
                                       const std::u16string& number)
{
    const TScale S = FScale;
    canvas.Brush().SetBitmap(nullptr);
    canvas.Brush().SetColor(FPalette.Selection);
    canvas.FillRect(gutterRect);
    if (!number.empty()) {
        canvas.Font().SetColor(FPalette.SelectionText);
        canvas.TextOut(gutterRect.Right - canvas.TextWidth(number) - S(2), gutterRect.Top + S(2), number);
    }
    const int thick = std::max(2, S(2));
    for (const TRect& edge : {TRect{frame.Left, frame.Top, frame.Right, frame.Top + thick},
                              TRect{frame.Left, frame.Bottom - thick, frame.Right, frame.Bottom},
                              TRect{frame.Left, frame.Top, frame.Left + thick, frame.Bottom},
                              TRect{frame.Right - thick, frame.Top, frame.Right, frame.Bottom}})
        canvas.FillRect(edge);
    canvas.Font().SetColor(FPalette.Text);
}

void TRowPainter::MarkFound(TCanvas& canvas, const TRect& textRect, std::u16string_view own)
{
    // Where the found characters are drawn, tabs laid out: the drawn
    // characters that stand for them.
    LayOutText(own, FLayout, FDrawn);
    const auto& source = FDrawn.Source;
    const auto first = static_cast<size_t>(
        std::lower_bound(source.begin(), source.end(), static_cast<std::uint32_t>(FFound->Start)) - source.begin());
    const auto last = static_cast<size_t>(
        std::lower_bound(source.begin(), source.end(), static_cast<std::uint32_t>(FFound->Start + FFound->Length)) -
        source.begin());
    if (first >= last)
        return;
    const std::u16string_view drawn = FDrawn.Text;
    const int left = textRect.Left + FScale(2) + canvas.TextWidth(drawn.substr(0, first));
    const int right = left + canvas.TextWidth(drawn.substr(first, last - first));
    // Inverted, so the mark needs no colour of its own and shows on every
    // status colour.
    const RECT r{left, textRect.Top + FScale(1), right, textRect.Bottom - FScale(1)};
    InvertRect(canvas.Handle(), &r);
}

void TRowPainter::PaintLine(TScrollControl& list, const TRect& text, TLineText own, std::optional<TLineText> other,
                            EditOp step, size_t row, TSide side)
{
    TCanvas& canvas = list.Canvas();
    const std::u16string ownText = own.Str();
    bool byCharacter = step == EditOp::Changed;
    std::u16string otherText;
    if (other) {
        otherText = other->Str();
        // An equal pair whose texts differ matched thanks to the options:
        // what they ignored is shown muted, so nothing is hidden.
        byCharacter = byCharacter || ownText != otherText;
    }
    if (byCharacter || (FLayout.ShowWhitespace && NeedsLayout(ownText, FLayout))) {
        canvas.FillRect(text);
        PaintCharacters(list, text, ownText, byCharacter ? std::optional<std::u16string_view>(otherText) : std::nullopt,
                        step == EditOp::Changed ? TCharMark::Differs : TCharMark::Ignored);
    } else {
        canvas.TextRect(text, text.Left + FScale(2), text.Top + FScale(2), DrawnText(ownText, FLayout));
    }
    if (FFound && FFound->Row == row && FFound->Side == side)
        MarkFound(canvas, text, ownText);
}

void TRowPainter::PaintLongLine(TScrollControl& list, const TRect& text, TLineText own,
                                std::optional<TLineText> other, EditOp step, size_t row, TSide side)
{
    // Only the part of the line that can reach into view is read and drawn:
    // as many units as the narrowest character could fit, each at least
    // half an "i" wide. A pair that differs is drawn as wholly changed:
    // marking lines of millions of characters would take the window's
    // memory many times over.
    TCanvas& canvas = list.Canvas();
    const int narrow = std::max(1, canvas.TextWidth(u"i") / 2);
    const size_t reach =
        std::min(own.size(), static_cast<size_t>(std::max(0, list.ClientWidth() - text.Left)) / narrow + 64);
    std::u16string part(reach, u'\0');
    for (size_t i = 0; i < reach; ++i)
        part[i] = own[i];
    const bool differs = step == EditOp::Changed || (other && !(own == *other));
    canvas.FillRect(text);
    if (differs || (FLayout.ShowWhitespace && NeedsLayout(part, FLayout)))
        PaintCharacters(list, text, part, std::nullopt,
                        step == EditOp::Changed ? TCharMark::Differs : TCharMark::Ignored, differs);
    else
        canvas.TextRect(text, text.Left + FScale(2), text.Top + FScale(2), DrawnText(part, FLayout));
    if (FFound && FFound->Row == row && FFound->Side == side && FFound->Start + FFound->Length <= reach)
        MarkFound(canvas, text, part);
}

bool TRowPainter::Moved(TSide side, size_t row) const { return FMoves && FMoves->OtherEnd(side, row); }

int TRowPainter::GutterWidth(TScrollControl& list) const
{
    // Measured apart from painting: the list's canvas draws only while it
    // paints.
    TTextMeasurer font(list.Font());
    const size_t rows = FRows ? FRows->RowCount() : 0;
    const int markWidth = FPalette.Marks ? font.Width(u"W") + FScale(2) : 0;
    return font.Width(Decimal(static_cast<long long>(rows))) + FScale(4) + markWidth;
}

int TRowPainter::GutterWidth(TCanvas& canvas) const
{
    const size_t rows = FRows ? FRows->RowCount() : 0;
    // Marks of the statuses (high contrast) stand left of the numbers.
    const int markWidth = FPalette.Marks ? canvas.TextWidth(u"W") + FScale(2) : 0;
    return canvas.TextWidth(Decimal(static_cast<long long>(rows))) + FScale(4) + markWidth;
}

int TRowPainter::RowExtent(TScrollControl& list, int textWidth)
{
    return GutterWidth(list) + FScale(2) + textWidth + FScale(4);
}

void TRowPainter::PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                                  std::optional<std::u16string_view> other, TCharMark whole, bool wholly)
{
    TCanvas& canvas = list.Canvas();
    static const std::vector<TCharMark> kNoMarks;
    // A long pair is marked behind the window: until then the row shows as
    // wholly changed, and the window paints again once its marks are there.
    const HWND window = GetAncestor(list.Handle(), GA_ROOT);
    const std::vector<TCharMark>* found =
        wholly ? nullptr
        : other ? FMarks.OwnSoon(own, *other, FRows->Options(),
                               [window] { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); })
              : &kNoMarks;
    const std::vector<TCharMark>& marks = found ? *found : kNoMarks;
    LayOutText(own, FLayout, FDrawn);
    const std::u16string_view drawn = FDrawn.Text;
    // What colours a drawn character: its mark, whether it stands for
    // whitespace made visible (light, unless it differs: red stays red), and
    // whether it differs but draws as nothing (a space, a tab), which then
    // gets a cell of the mark's colour behind it.
    struct TLook {
        TCharMark Mark;
        bool Shown, Blank;
        bool operator==(const TLook&) const = default;
    };
    const auto lookAt = [&](size_t i) {
        const size_t source = FDrawn.Source[i];
        const TCharMark mark = !found ? whole : source < marks.size() ? marks[source] : TCharMark::Same;
        const bool shown = FLayout.ShowWhitespace && (own[source] == u' ' || own[source] == u'\t');
        return TLook{mark, shown && mark == TCharMark::Same, !shown && mark != TCharMark::Same && DrawnAsNothing(own[source])};
    };
    // Runs of one look are drawn and measured as the font lays them out, so
    // the row is as wide as the same text drawn plainly (what the list's
    // extent is measured by), whatever the font's pitch.
    const int clipRight = list.ClientWidth();
    int x = textRect.Left + FScale(2);
    for (size_t start = 0; start < drawn.size() && x <= clipRight;) {
        const TLook look = lookAt(start);
        // A run of one look is cut where it is sure to reach past the list's
        // edge: a wholly changed line of millions of characters is one run,
        // which the font would otherwise measure and draw whole.
        constexpr size_t kLongRun = 4096;
        size_t end = start + 1;
        while (end < drawn.size() && end - start < kLongRun && lookAt(end) == look)
            ++end;
        // A run never splits a surrogate pair.
        if (end < drawn.size() && drawn[end] >= 0xDC00 && drawn[end] <= 0xDFFF)
            ++end;
        const std::u16string_view run = drawn.substr(start, end - start);
        const TColor colour = look.Shown                          ? FPalette.IgnoredChar
                              : look.Mark == TCharMark::Same    ? FPalette.Text
                              : look.Mark == TCharMark::Ignored ? FPalette.IgnoredChar
                                                                : FPalette.DifferingChar;
        const int width = canvas.TextWidth(run);
        if (look.Blank) {
            // Inset by a design pixel, so that cells of neighbouring rows
            // stay apart.
            const TColor back = canvas.Brush().Color();
            canvas.Brush().SetColor(colour);
            canvas.FillRect(TRect{x, textRect.Top + FScale(1), x + width, textRect.Bottom - FScale(1)});
            canvas.Brush().SetColor(back);
        } else {
            canvas.Font().SetColor(colour);
            canvas.TextOut(x, textRect.Top + FScale(2), run);
        }
        x += width;
        start = end;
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
