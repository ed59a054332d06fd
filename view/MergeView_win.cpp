/*
 * Shows a three-way merge as side-by-side lists with the result in the second one, plus a bar of
 * marks at the right. FDoc holds the merge, FRows lays it out in rows shared by the lists, and the
 * painter reads one column at a time through TMergeColumnRows. Keys go through Command to the
 * document, whose change callback runs Changed and RowsChanged, which rebuild the rows and restore
 * the selection. Scrolling or selecting in one list is copied to the others while FSyncing is set,
 * so the copies are not followed in turn. The merge job and the line editor reach the view by
 * messages posted to the result list.
 */
#include "view/MergeView_win.h"

#include "base/Decimal.h"
#include "look/MergeColors.h"
#include "compare/RowSpeech.h"
#include "engine/CharMarkCache.h"
#include "ui/Accessible_win.h"
#include "ui/Graphics_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ListAccessible_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

namespace {

// Posted to the result list: the merge job ended; the edit box is done
// (wParam 1: keep its text).
constexpr UINT kMergeEnded = WM_APP + 0x31;
constexpr UINT kEditDone = WM_APP + 0x32;

// Sizes before scaling: each goes through FHost.Scale() where it is used.
constexpr int kRowHeight = 19, kFontHeight = 13, kCaptionHeight = 20, kMarksWidth = 14, kHatchSize = 8;
constexpr int kContextRows = 3;  // above a change stepped to

// Bits of the mods argument of Key and Command. A test such as mods != kCtrl therefore asks for
// Ctrl alone, and Ctrl+Shift fails it.
constexpr std::uint8_t kCtrl = 1, kShift = 2, kAlt = 4;

const char16_t* ColumnName(TMergeColumn c)
{
    switch (c) {
    case TMergeColumn::Local: return u"LOCAL";
    case TMergeColumn::Base: return u"BASE";
    case TMergeColumn::Remote: return u"REMOTE";
    default: return u"Result";
    }
}

// What a row's origin is called: in the result where its line came from,
// in an input what the merge did with it.
const char16_t* OriginWord(TMergeColumn column, TLineOrigin origin)
{
    const bool result = column == TMergeColumn::Result;
    switch (origin) {
    case TLineOrigin::Local: return result ? u"from LOCAL" : u"changed";
    case TLineOrigin::Remote: return result ? u"from REMOTE" : u"changed";
    case TLineOrigin::Both: return result ? u"from both" : u"changed alike";
    case TLineOrigin::Conflict: return u"conflict";
    case TLineOrigin::Base: return u"from BASE";
    case TLineOrigin::Edited: return u"edited";
    case TLineOrigin::Unchanged: break;
    }
    return u"unchanged";
}

} // namespace

// One column as the row painter reads rows: its own line on the left, and
// BASE's line of the same row on the right to mark its characters against.
class TMergeColumnRows final : public IRowSource {
public:
    TMergeColumnRows(const TMergeRows& rows, TMergeColumn column) : FRows(rows), FColumn(column) {}
    size_t RowCount() const override { return FRows.RowCount(); }
    EditOp Step(size_t row) const override
    {
        // The painter gets a difference only where the merge gave the line an origin of its own.
        // With a BASE line on the same row it is Changed, so the characters can be compared;
        // without one it is Added. The BASE column is Equal throughout, since it would be compared
        // with itself.
        const TMergeCell own = FRows.Cell(FColumn, row);
        if (!own.Present || own.Origin == TLineOrigin::Unchanged || FColumn == TMergeColumn::Base)
            return EditOp::Equal;
        return FRows.Cell(TMergeColumn::Base, row).Present ? EditOp::Changed : EditOp::Added;
    }
    bool Blank(size_t) const override { return false; }
    TRowLine Line(TSide side, size_t row) const override
    {
        // The right side is BASE for each column, so painting the left side has its counterpart at
        // hand in the same row.
        const TMergeCell c = FRows.Cell(side == TSide::Left ? FColumn : TMergeColumn::Base, row);
        return TRowLine{c.Present, c.Number, c.Text};
    }
    const TMatchOptions& Options() const override { return FOptions; }
    const TDifferenceBlocks& Blocks() const override { return FBlocks; }

private:
    // Refers to the view's own rows, which RowsChanged rebuilds in place, so the adapter needs no
    // renewal after an edit. The view has to outlive it.
    const TMergeRows& FRows;
    TMergeColumn FColumn;
    TMatchOptions FOptions;
    TDifferenceBlocks FBlocks;
};

// A list of the merge: it tells the view when it scrolled (by any means) so
// the others follow, and the result list takes the view's messages.
class TMergeList final : public TScrollControl {
public:
    TMergeList(TMergeView& view) : TScrollControl(nullptr), FView(view) {}
    void WndProc(TMessage& m) override
    {
        // Both posted messages end here and do not reach the base class. They run on the window's
        // thread, where the document and the controls may be touched.
        if (m.Msg == kMergeEnded) {
            FView.FDoc.JobEnded();
            return;
        }
        if (m.Msg == kEditDone) {
            FView.EndEdit(m.WParam != 0);
            return;
        }
        // The position is compared before and after the base class has handled the message, so the
        // wheel, keys, the scroll bar and a program's own call are all caught without listing
        // their messages. While FSyncing is set the view is moving the lists itself, and following
        // would start a loop.
        const int top = TopIndex(), left = LeftIndex();
        TScrollControl::WndProc(m);
        if ((top != TopIndex() || left != LeftIndex()) && !FView.FSyncing)
            FView.Scrolled(*this);
    }

private:
    TMergeView& FView;
};

// The bar at the right: a tick for each change and conflict at its place
// in the rows (open conflicts in the changed colour, settled ones in the
// added colour), and a click goes there.
class TMergeMarks final : public TCustomControl {
public:
    explicit TMergeMarks(TMergeView& view) : TCustomControl(nullptr), FView(view) {}
    std::function<void(int row)> OnGo;

protected:
    void Paint() override
    {
        TCanvas& c = Canvas();
        const TPalette& palette = FView.FHost.Palette();
        c.Brush().SetBitmap(nullptr);
        c.Brush().SetColor(palette.OverviewBack);
        c.FillRect(ClientRect());
        // Until a merge has ended there is only the background. The row count is tested as well
        // because the scale below divides by it.
        const TMergeResult* result = FView.FDoc.Result();
        const TMergeRows& rows = FView.FRows;
        if (!result || rows.RowCount() == 0)
            return;
        // Each pixel row takes the weightiest mark that falls on it (an
        // open conflict before a settled one before a change), so a
        // million lines cost one fill a pixel row at most, not one a change.
        enum : std::uint8_t { None, Local, Remote, Both, Settled, Open };
        // A height of zero gives an empty vector, and the loops below, bounded by height, then do
        // not touch it.
        const int height = ClientHeight();
        std::vector<std::uint8_t> marks(static_cast<size_t>(std::max(0, height)), None);
        const double scale = static_cast<double>(height) / static_cast<double>(rows.RowCount());
        const std::vector<TMergeChunk>& chunks = result->Merge().Chunks();
        for (size_t k = 0; k < chunks.size(); ++k) {
            const TMergeKind kind = chunks[k].Kind;
            if (kind == TMergeKind::Unchanged)
                continue;
            // The kind gives the colour of a plain change. For a chunk that is a conflict the next
            // test overrides it, whatever the kind was.
            std::uint8_t mark = kind == TMergeKind::Local ? Local : kind == TMergeKind::Remote ? Remote : Both;
            if (const std::optional<size_t> conflict = result->ConflictOfChunk(k))
                mark = result->Open(*conflict) ? Open : Settled;
            // A mark is at least two pixels high, or a small change in a long file would vanish.
            // With 1,000,000 rows on 400 pixels, a one-line chunk at row 500,000 has top 200; its
            // computed bottom is 200 as well and is raised to 202.
            const int top = static_cast<int>(static_cast<double>(rows.FirstRow(k)) * scale);
            const int bottom =
                std::max(top + 2, static_cast<int>(static_cast<double>(rows.FirstRow(k) + rows.Rows(k)) * scale));
            // The enum's order is the order of weight, so std::max settles overlaps. A new kind of
            // mark must be put at its rank, not simply at the end.
            for (int y = std::max(0, top); y < std::min(bottom, height); ++y)
                marks[static_cast<size_t>(y)] = std::max(marks[static_cast<size_t>(y)], mark);
        }
        // OriginColor may have no colour for an origin; the tick then takes the changed colour
        // rather than being left out.
        const auto color = [&](std::uint8_t mark) {
            switch (mark) {
            case Open: return palette.Ticks.Changed;
            case Settled: return palette.Ticks.Added;
            default:
                return OriginColor(palette, mark == Local    ? TLineOrigin::Local
                                            : mark == Remote ? TLineOrigin::Remote
                                                             : TLineOrigin::Both)
                    .value_or(palette.Ticks.Changed);
            }
        };
        // Neighbouring pixel rows with the same mark are joined into one fill. For the marks None,
        // None, Open, Open, Open the second round fills y 2 up to 5. Moving y to end, which is at
        // least y + 1, ends the loop.
        for (int y = 0; y < height;) {
            const std::uint8_t mark = marks[static_cast<size_t>(y)];
            int end = y + 1;
            while (end < height && marks[static_cast<size_t>(end)] == mark)
                ++end;
            if (mark != None) {
                c.Brush().SetColor(color(mark));
                c.FillRect(TRect{1, y, ClientWidth() - 1, end});
            }
            y = end;
        }
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        TCustomControl::MouseDown(button, shift, x, y);
        // The inverse of the scale in Paint: a click at y 200 of 400 with 1,000,000 rows goes to
        // row 500,000. The product is taken in long long, since pixels times rows can pass the
        // range of int. A row outside the list is turned down by SelectRow.
        if (OnGo && ClientHeight() > 0)
            OnGo(static_cast<int>(static_cast<long long>(y) * static_cast<long long>(FView.FRows.RowCount()) /
                                  ClientHeight()));
    }

private:
    TMergeView& FView;
};

// The order matters: the painter, rows and lists exist before the result list's window is made,
// and that window exists before Open can start a job that posts to it. Palette, ScaleChanged and
// SetBaseShown come last because they reach into the painter, the lists and the marks bar.
TMergeView::TMergeView(TDocumentHost& host, TMergeViewSettings settings)
    : FHost(host), FSettings(std::move(settings)),
      FDoc([this](TMergeDocument&) {
          // On the job's thread: the result list's window takes it on its own.
          if (FLists[1] && FLists[1]->HandleAllocated())
              PostMessageW(FLists[1]->Handle(), kMergeEnded, 0, 0);
      })
{
    FHatch = std::make_unique<TBitmap>();
    FMarkCache = std::make_unique<TCharMarkCache>();
    FPainter = std::make_unique<TRowPainter>(*FHatch, *FMarkCache);
    TWinControl& parent = FHost.Parent();
    for (size_t l = 0; l < kColumns; ++l) {
        const TMergeColumn column = ColumnOf(l);
        FColumnRows[l] = std::make_unique<TMergeColumnRows>(FRows, column);
        FCaptions[l] = std::make_unique<TLabel>(nullptr);
        FCaptions[l]->SetParent(&parent);
        FCaptions[l]->SetCaption(ColumnName(column));
        auto list = std::make_unique<TMergeList>(*this);
        list->SetParent(&parent);
        list->SetCtl3D(false);
        list->SetBorderStyle(TBorderStyle::bsSingle);
        list->SetParentFont(false);
        list->Font().SetName(u"Courier New");
        list->Font().SetPitch(TFontPitch::Fixed);
        list->SetDoubleBuffered(true);
        list->SetTabStop(true);
        TMergeList* raw = list.get();
        list->OnDrawItem = [this, l, raw](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
            // All lists share one painter, so its rows and background are set before each paint;
            // otherwise a list would show the column painted last.
            FPainter->SetRows(FColumnRows[l].get());
            FPainter->SetBackground([this, l](size_t row) {
                return OriginColor(FHost.Palette(), FRows.Cell(ColumnOf(l), row).Origin);
            });
            FPainter->Paint(*raw, TSide::Left, index, rect);
        };
        // A raw pointer is captured because the unique_ptr is moved into FLists at the end of this
        // round. The list itself does not move.
        list->OnChange = [this, raw](TObject*) { Selected(*raw); };
        list->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
            const std::uint8_t mods = static_cast<std::uint8_t>(((shift & ssCtrl) ? kCtrl : 0) |
                                                                ((shift & ssShift) ? kShift : 0) |
                                                                ((shift & ssAlt) ? kAlt : 0));
            // A key that was a command is set to zero, so the list does not also act on it, as it
            // would by moving the selection on Alt+Down.
            if (Command(key, mods))
                key = 0;
        };
        FAccess[l] = std::make_unique<TListAccessibility>(*list, TSide::Left,
                                                          std::u16string(ColumnName(column)) + u" lines");
        FAccess[l]->SetRowNamer([this, l](size_t row) { return RowName(l, row); });
        FLists[l] = std::move(list);
    }
    FMarks = std::make_unique<TMergeMarks>(*this);
    FMarks->SetParent(&parent);
    FMarks->OnGo = [this](int row) { SelectRow(row, true); };
    // The window is made now, since the job's callback posts only when the handle is already
    // there. Without it the end of a merge could go unnoticed.
    FLists[1]->HandleNeeded();
    FAnnouncer = std::make_unique<TAnnouncer>(parent.Handle());
    FDoc.SetAsk([this](const TQuestion& q) { return FHost.Ask(q); });
    FDoc.SetOnChanged([this](const TDocumentChange& c) { Changed(c); });
    // Until the merged file is saved with no conflict left, the merge is not done.
    FHost.SetExitCode(1);
    Palette();
    ScaleChanged();
    SetBaseShown(FSettings.ShowBase);
}

// The change callback is taken away first, so that cancelling cannot call Changed on a view being
// torn down. Only after WaitForMerge is no job thread left that could look at FLists. The
// accessibility objects were made on the lists and so go before them.
TMergeView::~TMergeView()
{
    if (FEditor)
        DestroyWindow(FEditor);
    // The job's end posts to the result list: it ends before the lists go.
    FDoc.SetOnChanged(nullptr);
    FDoc.Cancel();
    FDoc.WaitForMerge();
    FAccess = {};
}

TMergeColumn TMergeView::ColumnOf(size_t list) const
{
    // The result is at index 1, which the code using FLists[1] and RowName(1, ...) relies on. BASE
    // is last, so hiding it leaves indexes 0 to 2 as the visible lists.
    static constexpr TMergeColumn kOrder[kColumns] = {TMergeColumn::Local, TMergeColumn::Result, TMergeColumn::Remote,
                                                      TMergeColumn::Base};
    return kOrder[list];
}

void TMergeView::Open(const std::array<std::u16string, 3>& names, const std::vector<std::u16string>& labels,
                      std::u16string output, const TMatchOptions& options)
{
    FDoc.Open(names, labels, std::move(output), options, 200);
}

void TMergeView::OpenMarked(std::u16string merged) { FDoc.OpenMarked(std::move(merged), 200); }

void TMergeView::Changed(const TDocumentChange& change)
{
    switch (change.Kind) {
    case TDocumentChange::Rows:
        for (size_t l = 0; l < kColumns; ++l) {
            const TMergeColumn c = ColumnOf(l);
            const std::u16string label = c == TMergeColumn::Result ? FDoc.ShownOutput()
                                         : FDoc.ShownLabel(c == TMergeColumn::Local  ? TMergeFile::Local
                                                           : c == TMergeColumn::Base ? TMergeFile::Base
                                                                                     : TMergeFile::Remote);
            FCaptions[l]->SetCaption(std::u16string(ColumnName(c)) + u": " + label);
        }
        // The rows are built before anything is selected, since SelectRow and StepConflict look
        // rows up in FRows.
        RowsChanged(std::nullopt);
        // A new merge opens at its first open conflict, or at the top when it had no conflicts.
        if (FDoc.Result() && FDoc.Result()->Conflicts() > 0) {
            StepConflict(true, true);
        } else {
            SelectRow(0, true);
        }
        break;
    case TDocumentChange::Step: RowsChanged(change.Row); break;
    default: break;
    }
    FHost.ViewChanged(*this);
}

// Rebuilds the rows from the document and gives the lists their new count. The selection stays on
// its row number unless resultLine names a line of the result, which is then looked up in the new
// rows, since an edit may have shifted them.
void TMergeView::RowsChanged(std::optional<size_t> resultLine)
{
    // Read before the lists get their new items, which may reset it.
    const int selected = SelectedRow();
    if (FDoc.Result())
        FRows.Build(*FDoc.Result(), FSettings.ShowBase);
    const int count = static_cast<int>(FRows.RowCount());
    FSyncing = true;
    for (size_t l = 0; l < kColumns; ++l) {
        // The lists' own strings stay empty: the text is drawn by the painter and spoken by the
        // row namer, both straight from FRows.
        FLists[l]->Items().Provide(count, [](int, std::u16string& out) { out.clear(); });
        FAccess[l]->SetRows(FColumnRows[l].get());
    }
    FSyncing = false;
    int row = selected;
    if (resultLine)
        row = static_cast<int>(FRows.RowOfResultLine(*resultLine));
    // With 5 rows, a selection on row 9 becomes row 4. With no rows both bounds are -1, because
    // std::clamp must not get a lower bound above the upper one, and SelectRow then returns at
    // once.
    SelectRow(std::clamp(row, count > 0 ? 0 : -1, count - 1), false);
    for (auto& list : FLists)
        list->Invalidate();
    FMarks->Invalidate();
}

void TMergeView::SetBaseShown(bool shown)
{
    FSettings.ShowBase = shown;
    RowsChanged(std::nullopt);
    Layout();
}

void TMergeView::Layout()
{
    const TScale S = FHost.Scale();
    const bool base = FSettings.ShowBase;
    const int lists = base ? 4 : 3;
    const int left = FArea.left, top = FArea.top;
    // The space left after the marks bar and the captions, not below zero when the area is smaller
    // than they are.
    const int width = std::max(0L, FArea.right - FArea.left - S(kMarksWidth));
    const int height = std::max(0L, FArea.bottom - FArea.top - S(kCaptionHeight));
    for (size_t l = 0; l < kColumns; ++l) {
        const bool visible = FShown && (l < 3 || base);
        // Multiplying before dividing keeps the rounding from adding up: 1000 pixels for three
        // lists start at 0, 333 and 666. A hidden BASE list gets bounds too, but is not visible.
        const int x = left + width * static_cast<int>(l) / lists, w = width / lists;
        FCaptions[l]->SetBounds(x + S(2), top + S(2), w - S(4), S(kCaptionHeight) - S(4));
        FLists[l]->SetBounds(x, top + S(kCaptionHeight), w, height);
        FCaptions[l]->SetVisible(visible);
        FLists[l]->SetVisible(visible);
    }
    FMarks->SetBounds(left + width, top + S(kCaptionHeight), S(kMarksWidth), height);
    FMarks->SetVisible(FShown);
}

void TMergeView::SetBounds(const RECT& area)
{
    FArea = area;
    Layout();
}

void TMergeView::Show(bool shown)
{
    FShown = shown;
    Layout();
}

void TMergeView::Focus()
{
    if (ResultList().CanFocus())
        ResultList().SetFocus();
}

HWND TMergeView::ListHandle(TMergeColumn column) const
{
    for (size_t l = 0; l < kColumns; ++l)
        if (ColumnOf(l) == column)
            return FLists[l]->Handle();
    return nullptr;
}

int TMergeView::SelectedRow() const { return FLists[1]->ItemIndex(); }

std::optional<size_t> TMergeView::SelectedChunk() const
{
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= FRows.RowCount())
        return std::nullopt;
    return FRows.ChunkOfRow(static_cast<size_t>(row));
}

// Puts the other lists at the source's top row and left column. FSyncing keeps their WndProc from
// reporting these moves back.
void TMergeView::Scrolled(TMergeList& source)
{
    FSyncing = true;
    for (auto& list : FLists)
        if (list.get() != &source) {
            list->SetTopIndex(source.TopIndex());
            list->SetLeftIndex(source.LeftIndex());
        }
    FSyncing = false;
}

// Runs when the user changes the selection in a list. The guard at the top drops the OnChange
// calls that SetItemIndex may raise in the other lists.
void TMergeView::Selected(TMergeList& source)
{
    if (FSyncing)
        return;
    FSyncing = true;
    const int row = source.ItemIndex();
    for (auto& list : FLists)
        if (list.get() != &source)
            list->SetItemIndex(row);
    FSyncing = false;
    Scrolled(source);
    // The conflict the takes are for is the one under the selection.
    const std::optional<size_t> chunk = SelectedChunk();
    // Outside a conflict the current one is cleared, so Take answers that there is none here
    // instead of settling the one visited last.
    FDoc.SetCurrent(chunk && FDoc.Result() ? FDoc.Result()->ConflictOfChunk(*chunk) : std::nullopt);
    FHost.ViewChanged(*this);
}

// Selects a row in all lists from code. Unlike Selected it does not tell the host, so callers that
// change what the status shows call ViewChanged themselves.
void TMergeView::SelectRow(int row, bool toTop)
{
    if (row < 0 || static_cast<size_t>(row) >= FRows.RowCount())
        return;
    TMergeList& result = ResultList();
    FSyncing = true;
    for (auto& list : FLists) {
        list->SetItemIndex(row);
        // Row 50 puts row 47 at the top; row 2 stops at 0. Without toTop a visible row does not
        // scroll, and one out of view comes to about the middle: row 100 with 30 rows shown gives
        // top 85.
        if (toTop)
            list->SetTopIndex(std::max(0, row - kContextRows));
        else if (row < list->TopIndex() || row >= list->TopIndex() + std::max(1, list->ShowItems()))
            list->SetTopIndex(std::max(0, row - list->ShowItems() / 2));
    }
    FSyncing = false;
    // Each list worked out its own top above; this last step makes the result list's position
    // count for all.
    Scrolled(result);
    const std::optional<size_t> chunk = SelectedChunk();
    FDoc.SetCurrent(chunk && FDoc.Result() ? FDoc.Result()->ConflictOfChunk(*chunk) : std::nullopt);
}

void TMergeView::Say(const std::u16string& text)
{
    if (FAnnouncer)
        FAnnouncer->Say(text);
}

std::u16string TMergeView::Announced() const { return FAnnouncer ? FAnnouncer->Said() : std::u16string(); }

std::u16string TMergeView::RowName(size_t list, size_t row) const
{
    const TMergeColumn column = ColumnOf(list);
    const TMergeCell cell = FRows.Cell(column, row);
    if (!cell.Present)
        return u"no line";
    std::u16string name = u"Line " + Grouped(cell.Number) + u", " + OriginWord(column, cell.Origin);
    if (!cell.Text.empty())
        name += u": " + cell.Text.Str();
    return name;
}

bool TMergeView::Key(WORD key, std::uint8_t mods) { return Command(key, mods); }

// Returns whether the key was a command; on false the caller leaves it to the list.
bool TMergeView::Command(WORD key, std::uint8_t mods)
{
    // While a line is being edited all keys belong to the edit box, so Delete or Ctrl+Z cannot
    // change the result underneath it.
    if (FEditor)
        return false;
    const bool ctrl = mods & kCtrl, shift = mods & kShift, alt = mods & kAlt;
    switch (key) {
    case VK_F7:
        if (ctrl || alt)
            return false;
        StepChange(!shift);
        return true;
    case VK_F8:
        if (ctrl || alt)
            return false;
        StepConflict(!shift);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (!alt || ctrl || shift)
            return false;
        Take(key == VK_LEFT ? TConflictChoice::Local : TConflictChoice::Remote);
        return true;
    case VK_DOWN:
        if (!alt || ctrl)
            return false;
        // Both sides are taken, LOCAL first; Shift turns the order round.
        Take(shift ? TConflictChoice::RemoteThenLocal : TConflictChoice::LocalThenRemote);
        return true;
    case VK_UP:
        if (!alt || ctrl || shift)
            return false;
        Take(TConflictChoice::Base);
        return true;
    case VK_F2:
        if (mods)
            return false;
        StartEdit(false);
        return true;
    case VK_RETURN:
        if (alt || shift)
            return false;
        // Plain Enter edits the selected line as F2 does, and Ctrl+Enter starts a new one.
        StartEdit(ctrl);
        return true;
    case VK_DELETE:
        if (mods)
            return false;
        DeleteSelected();
        return true;
    case 'Z':
    case 'Y':
        if (mods != kCtrl)
            return false;
        Edited(FDoc.Edit([key](TMergeResult& r) { return key == 'Z' ? r.Undo() : r.Redo(); }));
        return true;
    case 'S':
        if (mods != kCtrl)
            return false;
        FDoc.Save();
        // Read after the save, since saving is what can change it.
        FHost.SetExitCode(FDoc.ExitCode());
        FHost.ViewChanged(*this);
        return true;
    case 'B':
        if (mods != kCtrl)
            return false;
        SetBaseShown(!FSettings.ShowBase);
        // Told only for the key, not in SetBaseShown, which the constructor also calls with the
        // setting it was given.
        if (FSettings.ShowBaseChanged)
            FSettings.ShowBaseChanged(FSettings.ShowBase);
        return true;
    default: return false;
    }
}

void TMergeView::StepChange(bool forward)
{
    const std::optional<size_t> chunk = SelectedChunk();
    // From a row in a chunk, the step leaves that chunk; a filler row
    // belongs to its chunk too.
    std::optional<size_t> next = FDoc.NextChange(chunk, forward);
    if (!next) {
        Say(u"No more changes");
        return;
    }
    SelectRow(static_cast<int>(FRows.FirstRow(*next)), true);
    const std::optional<size_t> conflict = FDoc.Result()->ConflictOfChunk(*next);
    // A conflict is spoken with its own text, any other change as the row reads in the result
    // column.
    Say(conflict ? FDoc.ConflictText(*conflict) : RowName(1, FRows.FirstRow(*next)));
    FHost.ViewChanged(*this);
}

void TMergeView::StepConflict(bool forward, bool fromStart)
{
    // No chunk means a search from the beginning, as after a new merge. Otherwise it goes on from
    // the selected chunk.
    const std::optional<size_t> conflict =
        FDoc.NextOpenConflict(fromStart ? std::nullopt : SelectedChunk(), forward);
    if (!conflict) {
        // Two cases end here: open conflicts remain, but not in this direction, or none are left
        // or there is no result, and the document's own text says how things stand.
        Say(FDoc.Result() && FDoc.Result()->OpenConflicts() > 0 ? u"No more conflicts" : FDoc.ConflictsLeftText());
        return;
    }
    SelectRow(static_cast<int>(FRows.FirstRow(FDoc.Result()->ConflictChunk(*conflict))), true);
    Say(FDoc.ConflictText(*conflict));
    FHost.ViewChanged(*this);
}

void TMergeView::Take(TConflictChoice choice)
{
    // Kept before the take, so that the text spoken names the conflict just settled even if the
    // change moves the current one.
    const std::optional<size_t> conflict = FDoc.Current();
    if (!conflict) {
        Say(u"No conflict here");
        return;
    }
    if (FDoc.Take(choice))
        Say(FDoc.ConflictText(*conflict) + u", " + FDoc.ConflictsLeftText());
}

// Takes what an edit of the document returned: no line means that nothing was done, and a beep
// says so.
void TMergeView::Edited(std::optional<size_t> line)
{
    if (!line)
        MessageBeep(MB_OK);
    FHost.ViewChanged(*this);
}

void TMergeView::DeleteSelected()
{
    TMergeList& list = ResultList();
    std::optional<size_t> first, last;
    for (int row = list.SelFirst(); row >= 0 && row <= list.SelLast(); ++row)
        if (const std::optional<size_t> line = FRows.ResultLineOfRow(static_cast<size_t>(row))) {
            if (!first)
                first = line;
            last = line;
        }
    if (!first) {
        MessageBeep(MB_OK);
        return;
    }
    Edited(FDoc.Edit([&](TMergeResult& r) { return r.Delete(*first, *last - *first + 1); }));
}

void TMergeView::StartEdit(bool insert)
{
    const int row = SelectedRow();
    if (row < 0 || !FDoc.Result())
        return;
    // Empty on a filler row, where there is no text to edit but a new line can still go in.
    std::optional<size_t> line = FRows.ResultLineOfRow(static_cast<size_t>(row));
    if (!line && !insert) {
        MessageBeep(MB_OK);
        return;
    }
    // A new line goes after the selected one, or, on a filler, where the
    // result's lines of that chunk end.
    if (!line)
        line = FDoc.Result()->ChunkFirst(FRows.ChunkOfRow(static_cast<size_t>(row))) +
               FDoc.Result()->ChunkLines(FRows.ChunkOfRow(static_cast<size_t>(row))) - (insert ? 1 : 0);
    const TMergeResult& r = *FDoc.Result();
    // The lines of an open conflict cannot be edited until a side is taken. Inserting is not held
    // back by this.
    if (!insert && r.ConflictOfChunk(r.ChunkOf(*line)) && r.Open(*r.ConflictOfChunk(r.ChunkOf(*line)))) {
        Say(u"Take a side of the conflict first");
        MessageBeep(MB_OK);
        return;
    }
    FEditLine = insert ? *line + 1 : *line;
    FEditInsert = insert;
    TMergeList& list = ResultList();
    // The box covers the row's text and leaves the gutter with the line number free. With row 12
    // selected, row 10 at the top and rows 19 pixels high, y is 38.
    const int y = (row - list.TopIndex()) * list.ItemHeight();
    const int gutter = FPainter->GutterWidth(list);
    const std::u16string text = insert ? std::u16string() : r.Text(*line).Str();
    FEditor = CreateWindowExW(0, L"EDIT", reinterpret_cast<LPCWSTR>(text.c_str()),
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_BORDER, gutter, y,
                              list.ClientWidth() - gutter, list.ItemHeight(), list.Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SendMessageW(FEditor, WM_SETFONT, reinterpret_cast<WPARAM>(list.Font().Handle()), TRUE);
    // Has to come before the procedure is replaced: EditorProc takes the view from here on every
    // message and uses it without a test.
    SetWindowLongPtrW(FEditor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FEditorProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(FEditor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMergeView::EditorProc)));
    // The whole text is selected, so typing replaces it.
    SendMessageW(FEditor, EM_SETSEL, 0, -1);
    SetFocus(FEditor);
}

LRESULT CALLBACK TMergeView::EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<TMergeView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const HWND result = view->ResultList().Handle();
    switch (message) {
    // Asks for all keys, so that dialog-style key handling does not take Enter or Escape before
    // the box sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // Posted, not called: EndEdit destroys this window, which must not happen while its
            // own procedure is still handling the key. Enter sends 1 and keeps the text, Escape
            // sends 0.
            PostMessageW(result, kEditDone, wParam == VK_RETURN, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters that follow Enter and Escape are swallowed, because a single-line edit
        // box beeps at them.
        if (wParam == '\r' || wParam == 27)
            return 0;
        break;
    // Leaving the box by a click elsewhere keeps the text, as Enter does.
    case WM_KILLFOCUS: PostMessageW(result, kEditDone, 1, 0); break;
    default: break;
    }
    return CallWindowProcW(view->FEditorProc, window, message, wParam, lParam);
}

void TMergeView::EndEdit(bool keep)
{
    if (!FEditor)
        return;
    const int n = GetWindowTextLengthW(FEditor);
    // One place more than the text for the terminating null that GetWindowTextW writes; the resize
    // below takes it off again.
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    GetWindowTextW(FEditor, reinterpret_cast<LPWSTR>(text.data()), n + 1);
    text.resize(static_cast<size_t>(n));
    // FEditor is cleared before the window goes. Destroying it takes the focus away, which posts
    // another kEditDone, and that one then finds no editor and returns. Otherwise Escape would be
    // followed by a message to keep the text.
    const HWND editor = FEditor;
    FEditor = nullptr;
    DestroyWindow(editor);
    ResultList().SetFocus();
    if (!keep)
        return;
    const size_t line = FEditLine;
    Edited(FDoc.Edit([&](TMergeResult& r) { return FEditInsert ? r.Insert(line, text) : r.Replace(line, text); }));
}

bool TMergeView::MayClose()
{
    if (!FDoc.MayClose())
        return false;
    // Set only when the document agrees to close, so a refused close leaves the exit code as it
    // was.
    FHost.SetExitCode(FDoc.ExitCode());
    return true;
}

std::u16string TMergeView::TabText() const
{
    return u"Merge: " + FDoc.ShownOutput(false) + (FDoc.Modified() ? u"*" : u"");
}

std::u16string TMergeView::TabTip() const
{
    std::u16string tip;
    for (const TMergeFile f : {TMergeFile::Local, TMergeFile::Base, TMergeFile::Remote})
        tip += FDoc.ShownLabel(f) + u"\n";
    return tip + u"-> " + FDoc.ShownOutput();
}

std::u16string TMergeView::Caption() const { return TabText(); }

std::u16string TMergeView::StatusText() const
{
    // The first state that applies wins: a running merge, then a problem, then no result at all.
    // Only after these are the conflicts counted, with the current one in front.
    if (FDoc.Merging())
        return u"Merging...";
    if (!FDoc.ProblemText().empty())
        return FDoc.ProblemText();
    if (!FDoc.Result())
        return {};
    std::u16string text = FDoc.ConflictsLeftText();
    if (const std::optional<size_t> conflict = FDoc.Current())
        text = FDoc.ConflictText(*conflict) + u" | " + text;
    return text;
}

void TMergeView::Palette()
{
    const TPalette& palette = FHost.Palette();
    FPainter->SetPalette(palette);
    const TScale S = FHost.Scale();
    // The line is at least one pixel wide, or a small scale would round the hatch away.
    const int size = S(kHatchSize), line = std::max(1, S(1));
    FHatch->SetSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            FHatch->SetPixel(x, y, (x - y + size) % size < line ? palette.HatchLine : palette.HatchBack);
    for (auto& list : FLists) {
        list->SetColor(palette.Window);
        list->Invalidate();
    }
    FMarks->Invalidate();
}

void TMergeView::PaletteChanged() { Palette(); }

void TMergeView::ScaleChanged()
{
    const TScale S = FHost.Scale();
    FPainter->SetScale(S);
    for (auto& list : FLists) {
        list->Font().SetHeight(S(kFontHeight));
        list->SetItemHeight(S(kRowHeight));
    }
    // The hatch tile depends on the scale too, so it is drawn anew, and Layout then places
    // everything by the new sizes.
    Palette();
    Layout();
}

} // namespace zw
