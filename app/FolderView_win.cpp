/*
 * Shows a folder comparison as a sortable list of foldable pairs, with filter boxes, two switches
 * and column heads above it, and turns clicks and keys into actions on a TFolderDocument. The
 * document's callback posts a message to the list, which starts a timer; each tick runs Absorbed,
 * which takes in what was found and renews the rows through RowsChanged. Since rows shift as
 * others come in, fold or are sorted, the selection is carried over by node id and not by row
 * number. Commands from keys and switches meet in Run, and the view reports changes to its
 * TDocumentHost.
 */
#include "FolderView_win.h"

#include "FolderFilters_win.h"

#include "base/Decimal.h"
#include "export/DateTime.h"
#include "ui/StdCtrls_win.h"
#include "view/ListAccessible_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zw {

namespace {

// Told by the document's threads; the timer then takes in what they find a
// few times a second, so that a long walk leaves the window free for input.
constexpr UINT kReadyMessage = WM_APP + 0x46;
// It may share its number with the message above: a timer is recognised by WM_TIMER together with
// this id.
constexpr UINT_PTR kAbsorbTimer = 0x46;
constexpr UINT kAbsorbEvery = 100;  // ms

// After the name of a pair's side that has no file.
constexpr std::u16string_view kAbsentMark = u" (absent)";

// The column order is shared: the heads cast a column index to TFolderColumn and back, and DrawRow
// fills the cells by number. A change here has to be made in all of them.
constexpr int kColumns = 6;
const char16_t* const kHeads[kColumns] = {u"Name", u"Status", u"Left size", u"Left time", u"Right size",
                                          u"Right time"};

// Where each column starts at a width: the name takes what the others leave.
std::array<int, kColumns + 1> ColumnEdges(int width, TScale s)
{
    // Where the scale leaves the numbers as they are, the fixed columns take 550. A width of 1000
    // leaves the name 450 and gives the edges 0, 450, 600, 680, 800, 880, 1000. At a width of 600
    // the name would get 50, so it is held at 120 and the last column runs past the right edge.
    const int fixed[kColumns - 1] = {s(150), s(80), s(120), s(80), s(120)};
    int rest = width;
    for (const int w : fixed)
        rest -= w;
    std::array<int, kColumns + 1> edges{};
    edges[1] = std::max(s(120), rest);
    for (int c = 1; c < kColumns; ++c)
        edges[c + 1] = edges[c] + fixed[c - 1];
    return edges;
}

std::u16string TimeText(const TFileTime& t)
{
    const TLocalTime l = LocalTimeOf(t).Local;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", l.Year, l.Month, l.Day, l.Hour, l.Minute);
    // The text is digits and ASCII signs only, so each char widens to one char16_t unchanged.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string LastName(const std::u16string& path)
{
    // Separators at the end are passed over first, or the name would come out empty: for
    // "C:\data\src\" end goes from 12 to 11, the last separator before it is at 7, and the result
    // is the 3 characters from 8, "src". At least one character is kept.
    size_t end = path.size();
    while (end > 1 && (path[end - 1] == u'/' || path[end - 1] == u'\\'))
        --end;
    const size_t slash = path.find_last_of(u"/\\", end - 1);
    return path.substr(slash == std::u16string::npos ? 0 : slash + 1, end - (slash == std::u16string::npos ? 0 : slash + 1));
}

} // namespace

// The column heads: a click sorts by the column, a second click the other way.
class TFolderHeads final : public TCustomControl {
public:
    explicit TFolderHeads(TComponent* owner) : TCustomControl(owner) {}
    std::function<void(TFolderColumn)> OnSort;
    std::function<void(TCanvas&)> OnPaint;

protected:
    void Paint() override
    {
        if (OnPaint)
            OnPaint(Canvas());
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button != TMouseButton::mbLeft || !OnSort)
            return;
        const auto edges = ColumnEdges(ClientWidth(), Scale);
        // Searched from the right, so the first edge at or before x is the column's own. With the
        // edges 0, 450, 600, 680, 800, 880, a click at 700 stops at 680, which is column 3, the
        // left time.
        for (int c = kColumns - 1; c >= 0; --c)
            if (x >= edges[static_cast<size_t>(c)]) {
                OnSort(static_cast<TFolderColumn>(c));
                return;
            }
    }

public:
    // Painting and hit testing both take the column edges from this scale, so ScaleChanged must
    // keep it equal to the host's, which the rows are drawn with.
    TScale Scale;
};

// The list, which also takes the document's word that something was found.
class TFolderList final : public TScrollControl {
public:
    explicit TFolderList(TComponent* owner) : TScrollControl(owner) {}
    std::function<void()> OnReady;
    std::function<void()> OnTimer;

    void WndProc(TMessage& m) override
    {
        // Posted by the document's callback, so it arrives here on the window's thread, whichever
        // thread found something.
        if (m.Msg == kReadyMessage) {
            if (OnReady)
                OnReady();
            m.Result = 0;
            return;
        }
        // Only this view's own timer is taken; a timer with another id goes on to the base
        // control.
        if (m.Msg == WM_TIMER && m.WParam == kAbsorbTimer) {
            if (OnTimer)
                OnTimer();
            m.Result = 0;
            return;
        }
        TScrollControl::WndProc(m);
    }
};

TFolderView::TFolderView(TDocumentHost& host, std::u16string left, std::u16string right,
                         std::vector<std::u16string> labels)
    : FHost(host), FLabels(std::move(labels))
{
    TWinControl& parent = host.Parent();
    // The controls are made without an owner component, so the smart pointer passed in is what
    // deletes them. They stay hidden until Show.
    const auto make = [&](auto& owner, auto* made) {
        owner.reset(made);
        owner->SetParent(&parent);
        owner->SetVisible(false);
    };
    make(FIncludeLabel, new TLabel(nullptr));
    FIncludeLabel->SetCaption(u"Include:");
    make(FExcludeLabel, new TLabel(nullptr));
    FExcludeLabel->SetCaption(u"Exclude:");
    make(FInclude, new TComboBox(nullptr));
    make(FExclude, new TComboBox(nullptr));
    make(FHideIdentical, new TSpeedButton(nullptr));
    make(FGitIgnore, new TSpeedButton(nullptr));
    make(FHeads, new TFolderHeads(nullptr));
    make(FList, new TFolderList(nullptr));
    FList->SetTabStop(true);
    FList->SetDoubleBuffered(true);
    FHeads->SetDoubleBuffered(true);
    FHideIdentical->SetTabStop(true);
    FGitIgnore->SetTabStop(true);

    // Read once and used twice: for the boxes' texts here and for the document at the end of the
    // constructor, so the two start out alike.
    const TFolderFilters filters = ReadFolderFilters();
    FInclude->SetText(JoinPatterns(filters.Include));
    FExclude->SetText(JoinPatterns(filters.Exclude));
    const auto applyOnEnter = [this](TObject*, WORD& key, TShiftState) {
        // Clearing the key marks it as used, so that the control does not handle Enter as well.
        if (key == VK_RETURN) {
            key = 0;
            ApplyFilters();
        }
    };
    FInclude->OnKeyDown = applyOnEnter;
    FExclude->OnKeyDown = applyOnEnter;
    // The switches go through Run like the keys do, so both ways share the same check and the same
    // toggling.
    FHideIdentical->OnClick = [this](TObject*) { Run(TCommandId::FolderHideIdentical); };
    FGitIgnore->OnClick = [this](TObject*) { Run(TCommandId::FolderGitIgnore); };

    // The handlers from here on use FDocument, which is made only near the end of the constructor,
    // while the controls are still hidden.
    FHeads->OnSort = [this](TFolderColumn c) { SortBy(c); };
    FHeads->OnPaint = [this](TCanvas& c) {
        const TPalette& p = FHost.Palette();
        const int w = FHeads->ClientWidth(), h = FHeads->ClientHeight();
        c.Font().Assign(FHeads->Font());
        c.Brush().SetColor(p.Face);
        c.FillRect(TRect{0, 0, w, h});
        c.Font().SetColor(p.FaceText);
        c.Pen().SetColor(p.FaceText);
        const auto edges = ColumnEdges(w, FHeads->Scale);
        for (int col = 0; col < kColumns; ++col) {
            std::u16string text = kHeads[col];
            if (static_cast<int>(FDocument->SortColumn()) == col)
                text += FDocument->SortDescending() ? u" \u25BC" : u" \u25B2";
            const int x = edges[static_cast<size_t>(col)];
            c.Brush().SetStyle(bsClear);
            c.TextRect(TRect{x, 0, edges[static_cast<size_t>(col) + 1], h}, x + 4, 2, text);
            c.MoveTo(edges[static_cast<size_t>(col) + 1] - 1, 2);
            c.LineTo(edges[static_cast<size_t>(col) + 1] - 1, h - 2);
        }
        // The next paint fills the background before it sets a style, so the brush has to be left
        // solid.
        c.Brush().SetStyle(bsSolid);
    };

    FList->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
        DrawRow(index, rect, index == FList->ItemIndex());
    };
    FList->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
        // The bits 1, 2 and 4 have to be the values of kCtrl, kShift and kAlt, because
        // CommandForKey compares them with the table's chords.
        std::uint8_t mods = 0;
        if (shift & ssCtrl)
            mods |= 1;
        if (shift & ssShift)
            mods |= 2;
        if (shift & ssAlt)
            mods |= 4;
        if (Key(key, mods))
            key = 0;
    };
    FList->OnDblClick = [this](TObject*) {
        if (Selected() >= 0)
            Open(static_cast<size_t>(Selected()));
    };
    FList->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        FMoved = true;
        // A click on a folder's sign folds or unfolds it.
        if (button != TMouseButton::mbLeft)
            return;
        // With row 40 at the top and rows 19 high, y = 45 gives 40 + 45 / 19 = 42. The lower bound
        // of 1 keeps a height of 0 from dividing by zero, and a click below the last row is
        // dropped by the test that follows.
        const int row = FList->TopIndex() + y / std::max(1, FList->ItemHeight());
        if (row < 0 || static_cast<size_t>(row) >= FDocument->RowCount())
            return;
        const TScale s = FHost.Scale();
        // Has to match where DrawRow puts the sign: at depth 2, unscaled, it starts at 4 + 2 * 16
        // = 36, and clicks from 36 to 49 count as on it.
        const int sign = s(4) + FDocument->RowNode(static_cast<size_t>(row)).Depth * s(16);
        if (FDocument->RowNode(static_cast<size_t>(row)).IsFolder() && x >= sign && x < sign + s(14)) {
            const std::uint32_t node = FDocument->NodeOf(static_cast<size_t>(row));
            FDocument->Expand(static_cast<size_t>(row), !FDocument->RowNode(static_cast<size_t>(row)).Expanded);
            RowsChanged(node);
        }
    };
    FList->OnReady = [this] {
        // While the timer runs, further messages need no work of their own, since the next tick
        // takes in what they announce.
        if (!FTimer) {
            SetTimer(FList->Handle(), kAbsorbTimer, kAbsorbEvery, nullptr);
            FTimer = true;
            Absorbed();  // the first rows at once
        }
    };
    FList->OnTimer = [this] {
        Absorbed();
        // When the walk is over the timer stops, and FTimer is cleared so that a later message can
        // start it again. The second Absorbed picks up what was found between the first one and
        // this check.
        if (!FDocument->Walking()) {
            KillTimer(FList->Handle(), kAbsorbTimer);
            FTimer = false;
            Absorbed();  // what came meanwhile
        }
    };
    FAccess = std::make_unique<TListAccessibility>(*FList, u"Folder comparison",
                                                   [this](size_t row) {
                                                       // The row is checked because a screen reader may ask
                                                       // for one that has gone since the list shrank.
                                                       return row < FDocument->RowCount() ? FDocument->RowName(row)
                                                                                          : std::u16string();
                                                   });

    // Taken here on the window's thread and captured by value, since the callback runs on the
    // document's threads. PostMessageW may be called from any thread and does not wait for the
    // window.
    const HWND list = FList->Handle();
    TTreeOptions options;
    // Every file the walk opens is a request to the system; a few threads
    // keep it busy, and leave it room for the window's own.
    options.Threads = std::min(4u, UsableProcessors());
    FDocument = std::make_unique<TFolderDocument>(std::move(left), std::move(right), options, filters,
                                                  [list] { PostMessageW(list, kReadyMessage, 0, 0); });
    // These come after the document is made: RowsChanged reads its rows and filters, and by then
    // the colours and the row height are set.
    PaletteChanged();
    ScaleChanged();
    RowsChanged(std::nullopt);
}

TFolderView::~TFolderView()
{
    // The threads stop before the controls they tell go.
    FDocument.reset();
    // The timer belongs to the list's window, so without a handle there is nothing to stop.
    if (FTimer && FList->HandleAllocated())
        KillTimer(FList->Handle(), kAbsorbTimer);
    // It was given a reference to the list, so it goes while the list still exists.
    FAccess.reset();
}

std::u16string TFolderView::TabText() const
{
    // Labels count only as a pair: with fewer than two, both sides fall back to the last part of
    // their folder's path.
    const std::u16string a = FLabels.size() >= 2 ? FLabels[0] : LastName(FDocument->Top(0));
    const std::u16string b = FLabels.size() >= 2 ? FLabels[1] : LastName(FDocument->Top(1));
    return a + u" \u2194 " + b;
}

std::u16string TFolderView::TabTip() const
{
    return FDocument->Top(0) + u"\n" + FDocument->Top(1);
}

std::u16string TFolderView::Caption() const
{
    // Unlike TabText, this falls back to the full paths, so two folders of the same name can be
    // told apart.
    const std::u16string a = FLabels.size() >= 2 ? FLabels[0] : FDocument->Top(0);
    const std::u16string b = FLabels.size() >= 2 ? FLabels[1] : FDocument->Top(1);
    return a + u" \u2194 " + b;
}

std::u16string TFolderView::StatusText() const { return FDocument->CountsText(); }

int TFolderView::Selected() const
{
    // The list may still hold an index from before the document's rows became fewer. Such an index
    // counts as no selection, so callers need only test for -1 before they use the row.
    const int i = FList->ItemIndex();
    return i >= 0 && static_cast<size_t>(i) < FDocument->RowCount() ? i : -1;
}

TScrollControl& TFolderView::List() { return *FList; }

void TFolderView::SetBounds(const RECT& area)
{
    FArea = area;
    Layout();
}

void TFolderView::Layout()
{
    const TScale s = FHost.Scale();
    const int left = FArea.left, top = FArea.top, width = FArea.right - FArea.left;
    const int bar = s(26), heads = s(20);
    int x = left + s(4);
    FIncludeLabel->SetBounds(x, top + s(6), s(50), s(16));
    x += s(52);
    // The labels, gaps and switches take 378 unscaled, and 400 is set aside for them: a width of
    // 1000 gives each box (1000 - 400) / 2 = 300. Below 560 the boxes stay at 80.
    const int box = std::max(s(80), (width - s(400)) / 2);
    FInclude->SetBounds(x, top + s(2), box, s(22));
    x += box + s(8);
    FExcludeLabel->SetBounds(x, top + s(6), s(50), s(16));
    x += s(52);
    FExclude->SetBounds(x, top + s(2), box, s(22));
    x += box + s(8);
    FHideIdentical->SetBounds(x, top + s(2), s(130), s(22));
    x += s(134);
    FGitIgnore->SetBounds(x, top + s(2), s(120), s(22));
    FHeads->SetBounds(left, top + bar, width, heads);
    // An area lower than the bar and the heads together would give a negative height, so it stops
    // at 0.
    FList->SetBounds(left, top + bar + heads, width, std::max(0, static_cast<int>(FArea.bottom) - (top + bar + heads)));
}

void TFolderView::Show(bool shown)
{
    for (TControl* c : std::initializer_list<TControl*>{FIncludeLabel.get(), FExcludeLabel.get(), FInclude.get(),
                                                        FExclude.get(), FHideIdentical.get(), FGitIgnore.get(),
                                                        FHeads.get(), FList.get()})
        c->SetVisible(shown);
}

void TFolderView::Focus() { FList->SetFocus(); }

void TFolderView::PaletteChanged()
{
    const TPalette& p = FHost.Palette();
    // The list keeps its colours and has to be given the new ones; the heads and the rows read the
    // palette whenever they are drawn and need only a repaint.
    FList->SetColor(p.Window);
    FList->Font().SetColor(p.Text);
    FList->Invalidate();
    FHeads->Invalidate();
}

void TFolderView::ScaleChanged()
{
    const TScale s = FHost.Scale();
    FHeads->Scale = s;
    FList->SetItemHeight(s(19));
    Layout();
    FList->Invalidate();
}

void TFolderView::Absorbed()
{
    // The selected pair's node is noted before Absorb, because afterwards the same row number may
    // belong to another pair.
    const int selected = Selected();
    const std::optional<std::uint32_t> keep =
        selected >= 0 ? std::optional(FDocument->NodeOf(static_cast<size_t>(selected))) : std::nullopt;
    const bool changed = FDocument->Absorb();
    if (const std::optional<std::uint32_t> kept = FDocument->TakeKept()) {
        // The pair selected before the trees were walked again is back.
        FMoved = true;
        // FMoved has to be true by now, since RowsChanged ignores the node it is given until the
        // user has moved.
        RowsChanged(kept);
        if (const std::optional<size_t> row = FDocument->RowOf(*kept))
            InView(static_cast<int>(*row));
    } else if (changed)
        RowsChanged(keep);
    else
        FHost.ViewChanged(*this);  // the count of pairs found
    // Comes last, when the list already agrees with the document.
    TellProblem();
}

void TFolderView::TellProblem()
{
    const std::u16string problem = FDocument->TakeProblem();
    if (!problem.empty())
        FHost.Ask({TQuestion::Tell, TQuestion::Error, problem});
}

void TFolderView::RowsChanged(std::optional<std::uint32_t> keep)
{
    // Both are read before Provide gives the list its new rows, and serve below to put the
    // selection and the scroll position back.
    const int before = FList->ItemIndex();
    const int top = FList->TopIndex();
    // The list gets a count and a function that names a row, not the texts themselves, so the
    // names come from the document as it is when they are asked for.
    FList->Items().Provide(static_cast<int>(FDocument->RowCount()),
                           [this](int row, std::u16string& out) { out = FDocument->RowName(static_cast<size_t>(row)); });
    std::optional<size_t> row;
    // Until the user moves, the first row stays the selected one while
    // rows come in before it.
    if (keep && FMoved)
        row = FDocument->RowOf(*keep);
    // The node has no row now, or none was given: the selection keeps its place instead, held to
    // the last row. With row 9 selected and 6 rows left, it goes to row 5.
    if (!row && before >= 0 && FMoved && FDocument->RowCount() > 0)
        row = std::min(static_cast<size_t>(before), FDocument->RowCount() - 1);
    // The last resort, and the usual case until the user moves. With no rows at all, no selection
    // is set.
    if (!row && FDocument->RowCount() > 0)
        row = 0;
    FList->SetTopIndex(top);
    if (row)
        FList->SetItemIndex(static_cast<int>(*row));
    // The captions say what a click will do, not how things stand: while identical pairs are
    // hidden, the switch reads "Show identical".
    FHideIdentical->SetCaption(FDocument->Filters().HideIdentical ? u"Show identical" : u"Hide identical");
    FGitIgnore->SetCaption(FDocument->Filters().GitIgnore ? u"Ignore .gitignore" : u"Use .gitignore");
    FAccess->RowsChanged();
    FList->Invalidate();
    FHeads->Invalidate();
    FHost.ViewChanged(*this);
}

void TFolderView::Select(size_t row)
{
    FList->SetItemIndex(static_cast<int>(row));
    FList->Invalidate();
}

void TFolderView::DrawRow(int index, const TRect& rect, bool selected)
{
    TCanvas& c = FList->Canvas();
    const TPalette& p = FHost.Palette();
    const TScale s = FHost.Scale();
    const size_t row = static_cast<size_t>(index);
    const TFolderNode& node = FDocument->RowNode(row);
    TColor back = p.Window;
    std::u16string mark;
    // A folder on both sides is marked as changed when something inside it differs, so a
    // difference can be seen while the folder is folded.
    const bool differs = node.Differs() || (node.Status == TPairStatus::BothFolders && node.DiffersBelow);
    if (node.Status == TPairStatus::OnlyLeft) {
        back = p.Rows.Removed;
        mark = u"- ";
    } else if (node.Status == TPairStatus::OnlyRight) {
        back = p.Rows.Added;
        mark = u"+ ";
    } else if (differs) {
        back = p.Rows.Changed;
        mark = u"* ";
    }
    TColor text = p.Text;
    // In the focused list the selection's colours replace the status colour, and the pair's status
    // is then read from its mark and the status column.
    if (selected && FList->Focused()) {
        back = p.Selection;
        text = p.SelectionText;
    } else if (selected) {
        // Without the focus the selection is a frame, the status's colour kept.
    }
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(back);
    const TRect full{0, rect.Top, FList->ClientWidth(), rect.Bottom};
    c.FillRect(full);
    c.Font().Assign(FList->Font());
    c.Font().SetColor(text);
    c.Brush().SetStyle(bsClear);
    const auto edges = ColumnEdges(FList->ClientWidth(), s);
    const int y = rect.Top + s(2);
    // The text is clipped 4 before the next column's edge, so a long name does not run into the
    // column after it.
    const auto cell = [&](int col, const std::u16string& t, int indent = 0) {
        const int x0 = edges[static_cast<size_t>(col)], x1 = edges[static_cast<size_t>(col) + 1];
        c.TextRect(TRect{x0, rect.Top, x1 - s(4), rect.Bottom}, x0 + s(4) + indent, y, t);
    };
    const int indent = node.Depth * s(16);
    // The sign stands at the indent and the name 16 further right, for files too, so names of one
    // depth line up. At depth 1, unscaled, that is 20 for the sign and 36 for the name.
    if (node.IsFolder())
        cell(0, node.Expanded ? u"\u2212" : u"+", indent);
    cell(0, node.Name, indent + s(16));
    cell(1, (p.Marks ? mark : u"") + FDocument->StatusText(node));
    // The left side fills columns 2 and 3, the right side 4 and 5. A folder or a missing entry
    // leaves its two cells blank.
    for (int side = 0; side < 2; ++side) {
        if (node.Kind[side] == TEntryKind::File) {
            cell(2 + 2 * side, Grouped(node.Size[side]));
            cell(3 + 2 * side, TimeText(node.Time[side]));
        }
    }
    c.Brush().SetStyle(bsSolid);
    // Drawn last, so that the cells do not paint over the frame.
    if (selected && !FList->Focused())
        c.DrawFocusRect(full);
}

bool TFolderView::Key(WORD key, std::uint8_t mods)
{
    // The table's keys: the window's anywhere in the tab (F5, F7 in a filter
    // box too), the list's in the list; typing in a filter box keeps the rest.
    const bool inList = FList->Focused();
    if (inList)
        FMoved = true;  // the user chose a row: it stays selected as rows come in
    for (const TCommandScope scope : {TCommandScope::Window, TCommandScope::Lists}) {
        if (scope == TCommandScope::Lists && !inList)
            break;
        // The name box argument is false because the filter boxes are not file name boxes; no
        // folder command has a chord that depends on it.
        if (const TCommandInfo* command = CommandForKey(key, mods, scope, false, TCommandTabs::Folder)) {
            // True means the key is used up. A disabled command still takes its key, except for
            // one like FolderStop: Esc with no walk running returns false and goes on to the
            // control.
            if (!Enabled(command->Id))
                return !command->KeyPassesWhenDisabled;
            Run(command->Id);
            return true;
        }
    }
    // What follows moves the selection, so it needs the focus in the list and no modifier. Keys
    // not handled here, such as Up and Down, are left to the list.
    if (!inList || mods != 0)
        return false;
    switch (key) {
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: {
        if (FDocument->RowCount() == 0)
            return false;
        FMoved = true;
        const int sel = Selected();
        // A page is one row less than the list shows, so a row of the old page stays in view. With
        // 20 rows shown the step is 19: Page Up from row 5 gives -14, which the clamp turns into
        // row 0.
        const int page = std::max(1, FList->ShowItems() - 1);
        const int last = static_cast<int>(FDocument->RowCount()) - 1;
        int to = key == VK_HOME ? 0 : key == VK_END ? last : key == VK_PRIOR ? sel - page : sel + page;
        to = std::clamp(to, 0, last);
        Select(static_cast<size_t>(to));
        InView(to);
        return true;
    }
    default:
        return false;
    }
}

bool TFolderView::Enabled(TCommandId id) const
{
    using enum TCommandId;
    const int sel = Selected();
    // Null when nothing is selected, so each case that reads the node tests it first.
    const TFolderNode* node = sel >= 0 ? &FDocument->RowNode(static_cast<size_t>(sel)) : nullptr;
    switch (id) {
    case FolderOpen:
        return node && (node->IsFolder() || node->Kind[0] == TEntryKind::File || node->Kind[1] == TEntryKind::File);
    case FolderNextDifferent:
    // Whether a different pair exists is not looked up here; Step beeps when it finds none.
    case FolderPreviousDifferent: return FDocument->RowCount() > 0;
    case FolderUnfold: return node && node->IsFolder();
    // An entry that is no unfolded folder can still be "folded" if it has a parent, as Fold then
    // goes up to that parent. Fold relies on this test: it uses the parent without checking it.
    case FolderFold: return node && ((node->IsFolder() && node->Expanded) || node->Parent != TFolderNode::kNone);
    case FolderCopyToRight: return node && node->Kind[0] != TEntryKind::Missing;
    case FolderCopyToLeft: return node && node->Kind[1] != TEntryKind::Missing;
    case FolderRemoveLeft:
    case FolderRemoveRight:
        // Either side is enough for both commands, since RemoveSide turns to the other side when
        // the one asked for cannot be removed.
        return node && (FDocument->CanRemove(static_cast<size_t>(sel), 0) ||
                        FDocument->CanRemove(static_cast<size_t>(sel), 1));
    case FolderStop: return FDocument->Walking();
    default: return true;
    }
}

bool TFolderView::Checked(TCommandId id) const
{
    switch (id) {
    case TCommandId::FolderHideIdentical: return FDocument->Filters().HideIdentical;
    case TCommandId::FolderGitIgnore: return FDocument->Filters().GitIgnore;
    default: return false;
    }
}

void TFolderView::Run(TCommandId id)
{
    // Checked here as well as in Key, because the switches' clicks come straight to Run. The
    // methods called below count on it, for example on there being a selected row.
    if (!Enabled(id))
        return;
    using enum TCommandId;
    FMoved = true;
    // Without a selection -1 would turn into a huge row number, so it becomes 0. The commands that
    // use the row are enabled only with a selection, so this 0 is not taken for a real choice.
    const size_t row = static_cast<size_t>(std::max(Selected(), 0));
    switch (id) {
    case FolderOpen: Open(row); break;
    case FolderNextDifferent: Step(false); break;
    case FolderPreviousDifferent: Step(true); break;
    case FolderUnfold: Unfold(row); break;
    case FolderFold: Fold(row); break;
    case FolderCopyToRight: CopyAcross(0); break;
    case FolderCopyToLeft: CopyAcross(1); break;
    case FolderRemoveLeft: RemoveSide(0); break;
    case FolderRemoveRight: RemoveSide(1); break;
    case FolderRefresh:
        // The pair is remembered before Refresh has the trees walked again, and Absorbed selects
        // it once the document hands it back through TakeKept.
        KeepSelected();
        FDocument->Refresh();
        RowsChanged(std::nullopt);
        break;
    case FolderStop: Stop(); break;
    case FolderHideIdentical:
    case FolderGitIgnore: {
        TFolderFilters f = FDocument->Filters();
        // The reference points into the local copy, so the document's filters stay as they are
        // until SetFilters stores and applies the copy.
        bool& choice = id == FolderHideIdentical ? f.HideIdentical : f.GitIgnore;
        choice = !choice;
        SetFilters(f);
        break;
    }
    case FolderFilters:
        FInclude->SetFocus();
        // A start of 0 with an end of -1 selects the whole text, so typing replaces the old
        // patterns.
        SendMessageW(FInclude->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        break;
    default: break;
    }
}

void TFolderView::Step(bool backward)
{
    const int sel = Selected();
    // With nothing selected the search gets no starting row instead of a made-up one.
    const std::optional<size_t> at =
        FDocument->NextDifferent(sel >= 0 ? std::optional<size_t>(static_cast<size_t>(sel)) : std::nullopt, backward);
    // Selecting by node works because Run has set FMoved; otherwise RowsChanged would go to the
    // first row.
    if (at)
        RowsChanged(FDocument->NodeOf(*at));
    else
        MessageBeep(MB_OK);
}

void TFolderView::Unfold(size_t row)
{
    const TFolderNode& node = FDocument->RowNode(row);
    if (!node.Expanded) {
        // The id is read before Expand changes the rows, and node is not read again after it.
        const std::uint32_t id = FDocument->NodeOf(row);
        FDocument->Expand(row, true);
        // An open folder's first entry is the row right below it. The test for children keeps an
        // empty folder from sending the selection to the next pair, or past the end.
        RowsChanged(id);
    } else if (FDocument->HasChildren(row)) {
        Select(row + 1);  // unfolded already: to its first entry
    }
}

void TFolderView::Fold(size_t row)
{
    const TFolderNode& node = FDocument->RowNode(row);
    if (node.IsFolder() && node.Expanded) {
        const std::uint32_t id = FDocument->NodeOf(row);
        FDocument->Expand(row, false);
        RowsChanged(id);
    } else {
        // The parent exists here, because Enabled lets FolderFold through for such an entry only
        // when it has one.
        RowsChanged(node.Parent);  // to the folder that holds it
    }
}

void TFolderView::Stop()
{
    // The walk stops; what it found stays, and the status says so, to a
    // screen reader too.
    FDocument->Cancel();
    // No node is given, so the selection keeps its row number; the call also brings the rows and
    // the host up to date with the stopped walk.
    RowsChanged(std::nullopt);
    FHost.Say(StatusText());
}

void TFolderView::Open(size_t row)
{
    const TFolderNode& node = FDocument->RowNode(row);
    if (node.IsFolder()) {
        // On a folder, opening means folding or unfolding it in place; no comparison is opened.
        const std::uint32_t id = FDocument->NodeOf(row);
        FDocument->Expand(row, !node.Expanded);
        RowsChanged(id);
        return;
    }
    if (node.Kind[0] != TEntryKind::File && node.Kind[1] != TEntryKind::File)
        return;
    const std::uint32_t id = FDocument->NodeOf(row);
    const std::u16string relative = FDocument->Relative(id);
    // A side without the file is compared as empty, as the null device reads,
    // and takes no change: a save there would reach no file at all while
    // the window said it was saved. Alt+Left/Alt+Right here copy the file.
    // It is shown as where the file would be, marked absent.
    std::u16string paths[2];
    std::vector<std::u16string> labels(2);
    bool absent[2];
    for (int s = 0; s < 2; ++s) {
        absent[s] = node.Kind[s] == TEntryKind::Missing;
        // Shown in the comparison's boxes: in the system's own separators.
        std::u16string path = FDocument->PathOf(id, s);
        std::replace(path.begin(), path.end(), u'/', u'\\');
        paths[s] = absent[s] ? std::u16string(u"NUL") : path;
        // With labels "A" and "B" and the relative name src/x.cpp, the sides read "A/src/x.cpp"
        // and "B/src/x.cpp". Without a pair of labels the full path stands in, even where the file
        // compared is NUL.
        labels[s] = FLabels.size() >= 2 ? FLabels[s] + u"/" + relative : path;
        if (absent[s])
            labels[s] += kAbsentMark;
    }
    // Two files of the folders' own names are shown by their names.
    if (FLabels.size() < 2 && !absent[0] && !absent[1])
        labels.clear();
    FHost.OpenComparison(paths[0], paths[1], labels, absent[0], absent[1]);
}

void TFolderView::CopyAcross(int from)
{
    const int sel = Selected();
    if (sel < 0)
        return;
    std::u16string ask, problem;
    // There are three outcomes: refused, with the reason in problem; allowed after the question in
    // ask; or allowed at once, with ask left empty.
    if (!FDocument->CanCopy(static_cast<size_t>(sel), from, ask, problem)) {
        FHost.Ask({TQuestion::Tell, TQuestion::Warning, problem});
        return;
    }
    if (!ask.empty() && FHost.Ask({TQuestion::YesNo, TQuestion::Ask, ask}) != TAnswer::Yes)
        return;
    FDocument->Copy(static_cast<size_t>(sel), from);
}

void TFolderView::RemoveSide(int side)
{
    const int sel = Selected();
    if (sel < 0)
        return;
    const size_t row = static_cast<size_t>(sel);
    // A pair on one side only: that side's entry, whichever key.
    if (!FDocument->CanRemove(row, side))
        side = 1 - side;
    // Tested again after the turn to the other side, as neither side may be removable. The
    // question below is worded only now, so it names the side that will really go.
    if (!FDocument->CanRemove(row, side))
        return;
    static const char16_t* const sides[2] = {u"left", u"right"};
    const std::u16string text = u"Move \u201C" + FDocument->Relative(FDocument->NodeOf(row)) + u"\u201D on the " +
                                sides[side] + u" side to the Recycle Bin?";
    if (FHost.Ask({TQuestion::YesNo, TQuestion::Warning, text}) != TAnswer::Yes)
        return;
    FDocument->Remove(row, side);
}

void TFolderView::ApplyFilters()
{
    // Starts from the filters in force, so the two switches keep their state and only the patterns
    // change. The switches do the same the other way round: text typed in a box but not yet
    // confirmed is not applied by them.
    TFolderFilters f = FDocument->Filters();
    f.Include = SplitPatterns(FInclude->Text());
    f.Exclude = SplitPatterns(FExclude->Text());
    SetFilters(f);
}

void TFolderView::SetFilters(const TFolderFilters& filters)
{
    WriteFolderFilters(filters);
    // Has to come before the document takes the new filters, while the selected row can still be
    // turned into its path.
    KeepSelected();
    FDocument->SetFilters(filters);
    RowsChanged(std::nullopt);
    Absorbed();  // a filter that needs no walk has it at once
}

void TFolderView::InView(int row)
{
    // Scrolls no further than needed: a row above the view becomes the top one, a row below it the
    // last one. With 20 rows shown, row 25 gives a top of 25 - 20 + 1 = 6, so rows 6 to 25 are
    // seen.
    if (row < FList->TopIndex())
        FList->SetTopIndex(row);
    else if (row >= FList->TopIndex() + FList->ShowItems())
        FList->SetTopIndex(row - FList->ShowItems() + 1);
}

void TFolderView::KeepSelected()
{
    const int sel = Selected();
    if (sel < 0)
        return;
    // The pair is kept by its relative name and whether it is a folder, not by its node id, so it
    // can be found again in newly walked trees. With nothing selected, nothing is kept.
    const std::uint32_t node = FDocument->NodeOf(static_cast<size_t>(sel));
    FDocument->Keep(FDocument->Relative(node), FDocument->Node(node).IsFolder());
}

void TFolderView::SortBy(TFolderColumn column)
{
    // A new column starts ascending; the column already sorted by turns round, from ascending to
    // descending and back.
    const bool descending = FDocument->SortColumn() == column && !FDocument->SortDescending();
    const int sel = Selected();
    // The selected pair is carried through the sort by its node. Until the user has moved,
    // RowsChanged drops it and selects the first row of the new order.
    const std::optional<std::uint32_t> keep =
        sel >= 0 ? std::optional(FDocument->NodeOf(static_cast<size_t>(sel))) : std::nullopt;
    FDocument->Sort(column, descending);
    RowsChanged(keep);
}

} // namespace zw
