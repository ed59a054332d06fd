// The window's tabs: each a comparison with what its view holds, or a view
// of another document. The controls show the active comparison; switching
// keeps the one left as it stood and shows the other as it stood, and a
// document's notice while its tab is hidden changes only what that tab
// holds.

#include "app/MainForm_win.h"

#include "app/HandOver_win.h"

#include "compare/Comparison.h"
#include "base/Decimal.h"
#include "compare/ViewAnchor.h"
#include "formmanager/FormManager_win.h"
#include "overview/Overview_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TabStrip_win.h"
#include "view/ListAccessible_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

namespace {

constexpr std::u16string_view kAlwaysShowTabsValue = u"AlwaysShowTabs";  // below Options

// A file's name without its folder, as a tab shows it.
std::u16string LeafOf(const std::u16string& path)
{
    // Either separator ends the folder part: C:\old\a.txt gives a.txt, a bare a.txt comes back
    // whole, and a path ending in a separator gives an empty name.
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The tab returned is not yet in FTabs: OpenPair and NewComparison hand it to AddTab, while
// RemoveTab keeps one in FNoComparison. The document's callbacks hold the form and the tab by
// address, so both must outlive its calls.
std::unique_ptr<TComparisonTab> TMainForm::MakeComparisonTab(std::vector<std::u16string> labels,
                                                             const std::vector<std::u16string>& files,
                                                             TReadOnlySides readOnly)
{
    auto tab = std::make_unique<TComparisonTab>();
    // The tab stays where it was allocated when its unique_ptr moves into FTabs or FTabs grows, so
    // the callback below can keep this plain pointer.
    TComparisonTab* shown = tab.get();
    // A job's end is told on its thread: the window is told on its own,
    // the message naming the document and the job.
    tab->Document = std::make_unique<TCompareDocument>([this](TCompareDocument& document, TCompareDocument::TJob job) {
        // Posted, not sent, so the job's thread does not wait for the window. The address may be
        // stale when the message is read, which is why WndProc looks it up with TabOf first.
        PostMessageW(FJobWindow, kJobEnded, static_cast<WPARAM>(job), reinterpret_cast<LPARAM>(&document));
    });
    TCompareDocument& d = *tab->Document;
    d.SetLabels(std::move(labels), files);
    d.SetReadOnly(TSide::Left, readOnly.Left);
    d.SetReadOnly(TSide::Right, readOnly.Right);
    d.SetAsk([this](const TQuestion& question) { return Answer(question); });
    d.SetAskName([this](TSide side, const std::u16string& current) { return AskSaveName(side, current); });
    d.SetOnChanged([this, shown](const TDocumentChange& change) { DocumentChanged(*shown, change); });
    return tab;
}

// Compares addresses without following the pointer, so it can be asked about a document that has
// been destroyed. FNoComparison is not in FTabs, so its document gives null as well.
TComparisonTab* TMainForm::TabOf(const TCompareDocument* document) const
{
    for (const TTab& tab : FTabs)
        if (tab.Compare && tab.Compare->Document.get() == document)
            return tab.Compare.get();
    return nullptr;
}

TDocumentView* TMainForm::ActiveView() const
{
    return FActive < FTabs.size() ? FTabs[FActive].View.get() : nullptr;
}

// FShown stays on the last comparison while a view is active. The view's tab has a null Compare,
// which cannot equal FShown, so the answer is then false.
bool TMainForm::ShownIsActive() const
{
    return FActive < FTabs.size() && FTabs[FActive].Compare.get() == FShown;
}

void TMainForm::OpenComparison(const std::u16string& left, const std::u16string& right,
                               const std::vector<std::u16string>& labels, bool leftReadOnly, bool rightReadOnly)
{
    OpenPair(left, right, labels, TReadOnlySides{leftReadOnly, rightReadOnly});
}

// Fills the new tab before AddTab shows it: AddTab makes the strip's text from BoxTexts, and
// ShowActive copies them into the name boxes.
void TMainForm::OpenPair(const std::u16string& left, const std::u16string& right,
                         const std::vector<std::u16string>& labels, TReadOnlySides readOnly)
{
    auto tab = MakeComparisonTab(labels, {left, right}, readOnly);
    tab->Document->SetOptions(Options());
    tab->BoxTexts[0] = tab->Document->ShownNameOf(TSide::Left, left);
    tab->BoxTexts[1] = tab->Document->ShownNameOf(TSide::Right, right);
    // Asked before AddTab, since OnlyTabEmpty needs exactly one tab. The empty tab goes only after
    // the new one is in, so RemoveTab has a tab to leave active.
    const bool replaceEmpty = OnlyTabEmpty();
    AddTab(TTab{std::move(tab), nullptr});
    if (replaceEmpty)
        RemoveTab(0);
    Compare();
}

void TMainForm::NewComparison()
{
    auto tab = MakeComparisonTab({}, {}, {});
    tab->Document->SetOptions(Options());
    AddTab(TTab{std::move(tab), nullptr});
    ComboBox1->SetFocus();
}

void TMainForm::OpenView(std::unique_ptr<TDocumentView> view)
{
    const bool replaceEmpty = OnlyTabEmpty();
    AddTab(TTab{nullptr, std::move(view)});
    if (replaceEmpty)
        RemoveTab(0);
}

bool TMainForm::OnlyTabEmpty() const
{
    // A window that shows nothing yet (started for what comes) keeps no
    // empty comparison beside it.
    return FTabs.size() == 1 && FTabs[0].Compare && ShownIsActive() && !FShown->Comparison &&
           !FShown->Document->Comparing() && ComboBox1->Text().empty() && ComboBox2->Text().empty();
}

// The edit must end and the old tab must be hidden while FActive still points at it, since
// HideActive saves the state of whichever tab is active.
void TMainForm::AddTab(TTab tab)
{
    if (Editing())
        EndEdit(true);
    if (FActive < FTabs.size())
        HideActive();
    FTabs.push_back(std::move(tab));
    FActive = FTabs.size() - 1;
    // FTabs and the strip are kept in step, entry for entry, so that one index serves both.
    TabStrip1->Insert(static_cast<int>(FActive), {}, {});
    UpdateTabText(FActive);
    UpdateStripShown();
    ShowActive();
}

// A negative index from the strip turns into a huge one when cast to size_t, and stops here. So
// does the index of the active tab, which has nothing to save or restore.
void TMainForm::SelectTab(size_t index)
{
    if (index >= FTabs.size() || index == FActive)
        return;
    if (Editing())
        EndEdit(true);
    HideActive();
    FActive = index;
    ShowActive();
}

void TMainForm::StepTab(int step)
{
    if (FTabs.size() < 2)
        return;
    // C++ gives a remainder the sign of its dividend, so n is added before the second remainder.
    // With three tabs, tab 0 and step -1: -1 % 3 is -1, plus 3 is 2, the last tab.
    const auto n = static_cast<int>(FTabs.size());
    SelectTab(static_cast<size_t>(((static_cast<int>(FActive) + step) % n + n) % n));
}

bool TMainForm::CloseTab(size_t index)
{
    if (index >= FTabs.size())
        return false;
    TTab& tab = FTabs[index];
    if (tab.View ? !tab.View->MayClose() : !tab.Compare->Document->MayDiscardChanges())
        return false;
    // The last tab closed closes the window, as closing its only document.
    if (FTabs.size() == 1) {
        // The user has just been asked about this tab. The flag makes WndProc skip MayCloseAll for
        // the coming WM_CLOSE, so the same question is not put twice.
        FClosingAsked = true;
        Close();
        return true;
    }
    RemoveTab(index);
    return true;
}

// Asks nothing about unsaved changes: CloseTab does so before it calls. FActive is left on an
// existing tab and FShown on a comparison, so at least one other tab must be there.
void TMainForm::RemoveTab(size_t index)
{
    if (Editing())
        EndEdit(true);
    const bool active = index == FActive;
    if (active)
        HideActive();
    // Moved out so that the erase does not destroy it: its document is still cancelled, compared
    // with FShown and asked for its options below.
    TTab gone = std::move(FTabs[index]);
    FTabs.erase(FTabs.begin() + static_cast<std::ptrdiff_t>(index));
    TabStrip1->Delete(static_cast<int>(index));
    if (gone.Compare) {
        gone.Compare->Document->CancelComparison();
        if (gone.Compare.get() == FShown)
            FShown = nullptr;
    }
    // With tabs 0, 1 and 2 and tab 2 active, removing 0 moves FActive to 1, and so does removing
    // 2, as no tab follows it. Removing an active tab 0 leaves FActive at 0, now the former tab 1.
    if (FActive > index || (active && FActive == FTabs.size()))
        --FActive;
    if (!FShown) {
        // The comparison the controls show next: the nearest tab's, or an
        // empty one while only views are left.
        for (const TTab& t : FTabs)
            if (t.Compare)
                FShown = t.Compare.get();
        if (!FShown) {
            // State reads FShown without a check for null, so an empty comparison outside FTabs
            // fills the gap. It takes over the options of the comparison just removed.
            FNoComparison = MakeComparisonTab({}, {}, {});
            FNoComparison->Document->SetOptions(gone.Compare ? gone.Compare->Document->Options() : Options());
            FShown = FNoComparison.get();
        }
    }
    UpdateStripShown();
    if (active)
        ShowActive();
    else
        TabStrip1->SetItemIndex(static_cast<int>(FActive));
    // Its document goes last: its notices no longer reach a tab.
    gone.View.reset();
    gone.Compare.reset();
}

void TMainForm::HideActive()
{
    if (TDocumentView* view = ActiveView()) {
        view->Show(false);
        return;
    }
    TComparisonTab& tab = *FShown;
    tab.BoxTexts[0] = ComboBox1->Text();
    tab.BoxTexts[1] = ComboBox2->Text();
    // Kept at zero or above, as HiddenDocumentChanged casts it to size_t to find its place in the
    // old rows.
    tab.TopRow = std::max(0, FLists->TopLine());
    tab.Selected = ListBox1->ItemIndex();
    tab.LeftColumns[0] = ListBox1->LeftIndex();
    tab.LeftColumns[1] = ListBox2->LeftIndex();
    tab.CharCounts[0] = ListBox1->CharCount();
    tab.CharCounts[1] = ListBox2->CharCount();
    // The character counts just saved hold only for this text layout and DPI; ShowActive compares
    // both before it uses them again.
    tab.MeasuredLayout = TextLayout();
    tab.MeasuredDpi = FScale.Dpi;
    tab.Measured = tab.Comparison != nullptr;
    // The window has one progress timer, for the comparison in view. ShowActive starts it again if
    // the document it shows is still comparing.
    KillTimer(Handle(), kProgressTimer);
    // The rows leave the controls; the tab keeps them and its moves.
    FRowPainter->SetMoves(nullptr);
    FOverview->SetMoves(nullptr);
    FLeftAccess->SetMoves(nullptr);
    FRightAccess->SetMoves(nullptr);
    // Taken out of the tab while DetachRows runs and put back afterwards, so that the call cannot
    // drop the moves or the job that looks for them.
    const auto moves = std::move(tab.Moves);
    auto movesJob = std::move(tab.MovesJob);
    // The lists keep these rows until the next tab's replace them (or it
    // has none): emptied, each would hide its scroll bar and show it again,
    // which under Wine lays the frame out twice.
    DetachRows(false);
    tab.Moves = moves;
    tab.MovesJob = std::move(movesJob);
}

// For a view, the comparison controls are hidden and FShown stays as it was. For a comparison,
// FShown changes first, and the controls are then filled from what HideActive or
// HiddenDocumentChanged left in the tab.
void TMainForm::ShowActive()
{
    TabStrip1->SetItemIndex(static_cast<int>(FActive));
    if (TDocumentView* view = ActiveView()) {
        ShowComparisonControls(false);
        view->Show(true);
        FormResize(this);
        view->Focus();
        ShowPanels();
        UpdateCaption();
        UpdateCommandItems();
        return;
    }
    FShown = FTabs[FActive].Compare.get();
    TComparisonTab& tab = *FShown;
    ShowComparisonControls(true);
    FormResize(this);
    ComboBox1->SetText(tab.BoxTexts[0]);
    ComboBox2->SetText(tab.BoxTexts[1]);
    if (tab.Comparison) {
        // False when a new result arrived while the tab was hidden, or when the layout or DPI has
        // changed since; the saved counts are then not used.
        const bool measured =
            tab.Measured && tab.MeasuredLayout == TextLayout() && tab.MeasuredDpi == FScale.Dpi;
        if (measured) {
            ListBox1->SetCharCount(tab.CharCounts[0]);
            ListBox2->SetCharCount(tab.CharCounts[1]);
        }
        const auto moves = std::move(tab.Moves);
        auto movesJob = std::move(tab.MovesJob);
        AttachRows(!measured, false);
        tab.MovesJob = std::move(movesJob);
        tab.Moves = moves;
        // WndProc drops the notice of a moves job whose tab is not shown, so a tab that still has
        // a job goes through MovesFound here. With neither moves nor job, the search starts anew.
        if (tab.Moves)
            ShowMoves();
        else if (tab.MovesJob)
            MovesFound();
        else
            FindMovesAgain();
        const int rows = static_cast<int>(tab.Comparison->Binary() ? 0 : tab.Comparison->Rows().Count());
        if (rows > 0) {
            // Kept inside the rows there are now: a saved row 500 in a result of 120 rows becomes
            // 119.
            const int top = std::min(tab.TopRow, rows - 1);
            FLists->ShowRow(top, top);
            if (tab.Selected >= 0) {
                ListBox1->SetItemIndex(std::min(tab.Selected, rows - 1));
                ListBox2->SetItemIndex(std::min(tab.Selected, rows - 1));
            }
        }
        ListBox1->SetLeftIndex(tab.LeftColumns[0]);
        ListBox2->SetLeftIndex(tab.LeftColumns[1]);
    } else {
        // HideActive leaves the former tab's rows in the lists, so a tab without a result has to
        // clear them itself.
        ListBox1->Items().Clear();
        ListBox2->Items().Clear();
        ShowPanels();
        ShowFormats();
    }
    if (tab.Document->Comparing())
        SetTimer(Handle(), kProgressTimer, kProgressTick, nullptr);
    PaintTable1->Invalidate();
    ListBox1->Invalidate();
    ListBox2->Invalidate();
    StatusBar1->Invalidate();
    UpdateCaption();
    UpdateCommandItems();
}

void TMainForm::ShowPanels()
{
    // No comparison in view: the panels say nothing of one.
    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetText({});
    StatusBar1->Invalidate();
}

void TMainForm::ShowComparisonControls(bool shown)
{
    for (TControl* c : std::initializer_list<TControl*>{ComboBox1, SpeedButton1, SpeedButton3, ComboBox2, SpeedButton2,
                                                         FormatLabel1, FormatLabel2, ListBox1, ListBox2, ScrollBox1})
        c->SetVisible(shown);
}

RECT TMainForm::ViewArea() const
{
    const int top = TabStrip1->Visible() ? TabStrip1->Top() + TabStrip1->Height() : 0;
    // In a very low window the bottom stops at top, so the height is zero and not negative: a
    // strip down to 25, a client height of 30 and a status bar of 19 give 25, not 11.
    return RECT{0, top, ClientWidth(), std::max(top, ClientHeight() - StatusBar1->Height())};
}

void TMainForm::UpdateStripShown()
{
    const bool shown = FTabs.size() > 1 || FAlwaysShowTabs;
    if (shown == TabStrip1->Visible())
        return;
    TabStrip1->SetVisible(shown);
    FormResize(this);
}

void TMainForm::SetAlwaysShowTabs(bool always)
{
    FAlwaysShowTabs = always;
    WriteTabsOption();
    UpdateStripShown();
}

void TMainForm::UpdateTabText(size_t index)
{
    std::u16string text, tip;
    const TTab& tab = FTabs[index];
    if (tab.View) {
        text = tab.View->TabText();
        tip = tab.View->TabTip();
    } else {
        const TComparisonTab& t = *tab.Compare;
        const TCompareDocument& d = *t.Document;
        std::u16string names[2];
        if (t.Comparison) {
            for (TSide side : {TSide::Left, TSide::Right})
                names[side == TSide::Left ? 0 : 1] = d.ShownNameOf(side, t.Comparison->File(side).Name);
        } else {
            // For the tab in view the boxes on screen are newer than BoxTexts, as HideActive
            // copies them only when the tab is left.
            names[0] = &t == FShown && ShownIsActive() ? ComboBox1->Text() : t.BoxTexts[0];
            names[1] = &t == FShown && ShownIsActive() ? ComboBox2->Text() : t.BoxTexts[1];
        }
        if (names[0].empty() && names[1].empty())
            text = u"New comparison";
        else
            text = LeafOf(names[0]) + u" - " + LeafOf(names[1]);
        if (d.AnyModified())
            text += u" *";
        if (d.Comparing())
            text += u" (comparing)";
        tip = names[0] + u"\n" + names[1];
    }
    TabStrip1->SetItem(static_cast<int>(index), text, tip);
}

void TMainForm::ViewChanged(TDocumentView& view)
{
    for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].View.get() == &view) {
            UpdateTabText(i);
            if (i == FActive) {
                UpdateCaption();
                StatusBar1->Invalidate();
            }
        }
}

void TMainForm::HiddenDocumentChanged(TComparisonTab& tab, const TDocumentChange& change)
{
    const TCompareDocument& d = *tab.Document;
    switch (change.Kind) {
    case TDocumentChange::Rows: {
        // As a shown comparison made again, it stays near the lines that were in view.
        const std::shared_ptr<const TComparison> next = d.Comparison();
        // A reference to the tab's own pointer, so it means the new result once tab.Comparison is
        // assigned below; both anchors must be taken from the old rows before that.
        const auto& was = tab.Comparison;
        const bool again = was && !was->Binary() && !next->Binary() && was->Rows().Count() > 0 &&
                           next->Rows().Count() > 0 &&
                           was->File(TSide::Left).Name == next->File(TSide::Left).Name &&
                           was->File(TSide::Right).Name == next->File(TSide::Right).Name;
        if (again) {
            const TViewAnchor top = AnchorOfRow(was->Rows(), static_cast<size_t>(tab.TopRow));
            tab.TopRow = static_cast<int>(
                RowOfAnchor(next->Rows(), top, change.ChangedOnDisk[0], change.ChangedOnDisk[1]));
            if (tab.Selected >= 0) {
                const TViewAnchor selection = AnchorOfRow(was->Rows(), static_cast<size_t>(tab.Selected));
                tab.Selected = static_cast<int>(
                    RowOfAnchor(next->Rows(), selection, change.ChangedOnDisk[0], change.ChangedOnDisk[1]));
            }
        } else {
            tab.TopRow = 0;
            tab.Selected = -1;
        }
        tab.Comparison = next;
        tab.SteppedRow = -1;
        tab.NoteText.clear();
        for (size_t i = 0; i < 2; ++i)
            tab.BoxTexts[i] = d.ShownNameOf(i == 0 ? TSide::Left : TSide::Right,
                                            next->File(i == 0 ? TSide::Left : TSide::Right).Name);
        FollowFiles(tab);
        break;
    }
    case TDocumentChange::Step:
    case TDocumentChange::Settled:
        tab.Comparison = d.Comparison();
        break;
    case TDocumentChange::Files:
        FollowFiles(tab);
        break;
    case TDocumentChange::Texts:
        if (!d.Comparing())
            tab.ProgressText.clear();
        break;
    }
    // Rows, Step and Settled bring a result, so counts are taken anew, and widths and moves found
    // for the former one are thrown away. Files and Texts leave them alone.
    if (change.Kind != TDocumentChange::Texts && change.Kind != TDocumentChange::Files) {
        TakeCounts(tab);
        tab.Measured = false;
        tab.MovesJob.reset();
        tab.Moves.reset();
    }
    for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].Compare.get() == &tab)
            UpdateTabText(i);
}

void TMainForm::TakeCounts(TComparisonTab& tab)
{
    const TComparisonCounts& c = tab.Comparison->Rows().Counts();
    tab.LAdd = c.LAdd;
    tab.LChange = c.LChange;
    tab.RAdd = c.RAdd;
    tab.RChange = c.RChange;
    tab.LNumber = c.LNumber;
    tab.RNumber = c.RNumber;
}

void TMainForm::UpdateTabTexts()
{
    for (size_t i = 0; i < FTabs.size(); ++i)
        UpdateTabText(i);
}

// Does not go through SetAlwaysShowTabs, which would write back the value just read.
void TMainForm::ReadTabsOption() { FAlwaysShowTabs = FormManager1->ReadOption(kAlwaysShowTabsValue, false); UpdateStripShown(); }

void TMainForm::WriteTabsOption() const { FormManager1->WriteOption(kAlwaysShowTabsValue, FAlwaysShowTabs); }

// Opens a tab for each pair received through WM_COPYDATA. False means the data was not taken, and
// no tab has been opened then.
bool TMainForm::TakeHandOver(const COPYDATASTRUCT& data)
{
    // The size is in bytes: an odd count cannot be whole char16_t units, and a null pointer is
    // accepted only with a size of zero.
    if (data.dwData != kHandOverData || data.cbData % sizeof(char16_t) != 0 || (data.cbData && !data.lpData))
        return false;
    const std::optional<THandOver> handOver =
        DecodeHandOver({static_cast<const char16_t*>(data.lpData), data.cbData / sizeof(char16_t)});
    if (!handOver || handOver->Pairs.empty())
        return false;
    for (size_t i = 0; i < handOver->Pairs.size(); ++i) {
        const TCommandLine::TPair& pair = handOver->Pairs[i];
        OpenPair(pair.Left, pair.Right, pair.Labels, {});
        // OpenPair has just made its tab the active one, so FShown is that pair's comparison,
        // which now owns the signal. ClosedEvents goes by the pair's position: a list that is not
        // empty must have an entry for each.
        if (!handOver->ClosedEvents.empty())
            FShown->Closed = std::make_unique<TClosedSignal>(handOver->ClosedEvents[i]);
    }
    if (IsIconic(Handle()))
        ShowWindow(Handle(), SW_RESTORE);
    SetForegroundWindow(Handle());
    return true;
}

bool TMainForm::MayCloseAll()
{
    // A view may have more to ask than changes not saved (a merge whose
    // conflicts are left): one without changes asks as it asks itself.
    for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].View && !FTabs[i].View->Modified() && !FTabs[i].View->MayClose()) {
            SelectTab(i);
            return false;
        }
    // One question for all the documents with changes not saved; a single
    // one asks as it asks itself.
    std::vector<size_t> changed;
    for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].View ? FTabs[i].View->Modified() : FTabs[i].Compare->Document->AnyModified())
            changed.push_back(i);
    if (changed.empty())
        return true;
    if (changed.size() == 1) {
        const TTab& tab = FTabs[changed.front()];
        return tab.View ? tab.View->MayClose() : tab.Compare->Document->MayDiscardChanges();
    }
    const int answer = Ask(Decimal(static_cast<int>(changed.size())) +
                               u" documents have changes that are not saved. Save them before closing?",
                           MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDNO)
        return true;
    for (size_t i : changed) {
        TTab& tab = FTabs[i];
        // A document that could not be saved keeps the window open, and is shown.
        const bool saved = tab.View ? tab.View->MayClose() : tab.Compare->Document->SaveChanges();
        if (!saved) {
            // Documents saved earlier in this loop stay saved; those after this one have not been
            // touched.
            SelectTab(i);
            return false;
        }
    }
    return true;
}

} // namespace zw
