// The main window's life cycle, the "Compare" command and showing a
// comparison.

#include "MainForm_win.h"

#include "app/FolderView_win.h"

#include "app/FileWatch_win.h"
#include "app/HandOver_win.h"

#include "jobs/CompareJob.h"
#include "compare/Comparison.h"
#include "compare/ViewAnchor.h"
#include "jobs/MovesJob.h"
#include "compare/EditSession.h"
#include "compare/ComparisonModel.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "text/FileAccess.h"
#include "text/History.h"
#include "ui/TextMeasure_win.h"
#include "engine/CharMarkCache.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dpi_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/Forms_win.h"
#include "ui/StdCtrls_win.h"
#include "overview/Overview_win.h"
#include "view/EventManager_win.h"
#include "ui/Accessible_win.h"
#include "view/ListAccessible_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

namespace {

// Progress appears only for work that takes a noticeable while.
constexpr auto kProgressAfter = std::chrono::milliseconds(500);

} // namespace

std::u16string TMainForm::FileProblemText(TSide side) const { return FShown->Document->FileProblemText(side); }

void TMainForm::FormCreate(TObject*)
{
    FJobWindow = Handle();
    // On a monitor of its own scale the window was made at the system's.
    if (const int dpi = WindowDpi(Handle()); dpi != FScale.Dpi) {
        ApplyScale(dpi);
        FormResize(this);
    }
    // Found by a later start of the program that hands it a pair (--tab).
    SetPropW(Handle(), kTabsWindowProperty, reinterpret_cast<HANDLE>(1));
    FLists->Start();
    FAnnouncer = std::make_unique<TAnnouncer>(Handle());
    BuildMenuBar();
    ApplyPalette();

    emL = std::make_unique<TEventManager>(ListBox1->Handle());
    emL->OnMessage = [this](TObject* s, TMessage m) { emLMessage(s, m); };
    emR = std::make_unique<TEventManager>(ListBox2->Handle());
    emR->OnMessage = [this](TObject* s, TMessage m) { emRMessage(s, m); };

    // A labelled run (a tool's temporary copies) keeps no histories.
    if (FKeepHistories && FileExists(HistoryPath(u"left.dat")))
        LoadHistory(*ComboBox1, u"left.dat");
    if (FKeepHistories && FileExists(HistoryPath(u"right.dat")))
        LoadHistory(*ComboBox2, u"right.dat");

    // Switches on the command line hold for this run; otherwise the stored ones.
    if (FArgOptions)
        FShown->Document->SetOptions(*FArgOptions);
    else
        ReadOptions();
    ReadTextLayout();
    ReadMovesOption();
    ReadTabsOption();
    UpdateCommandItems();
    UpdateCaption();

    // Two names are kept in their boxes even when one cannot be compared:
    // its name panel says why, and the name is there to be corrected.
    if (FArgs.size() == 2) {
        ComboBox1->SetText(ShownNameOf(0, FArgs[0]));
        ComboBox2->SetText(ShownNameOf(1, FArgs[1]));
        Compare();
    }
}

std::u16string TMainForm::FileOf(int side, const std::u16string& boxText) const
{
    return FShown->Document->FileOf(side == 0 ? TSide::Left : TSide::Right, boxText);
}

std::u16string TMainForm::ShownNameOf(int side, const std::u16string& fileName) const
{
    return FShown->Document->ShownNameOf(side == 0 ? TSide::Left : TSide::Right, fileName);
}

void TMainForm::FormDestroy(TObject*)
{
    for (TTab& tab : FTabs)
        if (tab.Compare) {
            tab.Compare->Document->CancelComparison();
            tab.Compare->MovesJob.reset();
            tab.Compare->Watch.reset();
        }
    if (FFindDialog) {
        Application().RemoveModelessDialog(FFindDialog);
        DestroyWindow(FFindDialog);
        FFindDialog = nullptr;
    }
    if (FKeepHistories) {
        SaveHistory(*ComboBox1, u"left.dat");
        SaveHistory(*ComboBox2, u"right.dat");
    }
    emL.reset();
    emR.reset();
    RemovePropW(Handle(), kTabsWindowProperty);
}

std::u16string TMainForm::HistoryPath(const std::u16string& fileName) const
{
    if (FStartDir.empty())
        return fileName;
    std::u16string path = FStartDir;
    if (path.back() != u'\\' && path.back() != u'/')
        path += u'\\';
    return path + fileName;
}

void TMainForm::LoadHistory(TComboBox& box, const std::u16string& fileName)
{
    THistory history = zw::LoadHistory(HistoryPath(fileName));
    (&box == ComboBox2 ? FRightHistoryEncoding : FLeftHistoryEncoding) = history.Encoding;
    AssignLines(box.Items(), std::move(history.Entries));
}

void TMainForm::SaveHistory(TComboBox& box, const std::u16string& fileName)
{
    zw::SaveHistory(HistoryPath(fileName), box.Items(),
                    &box == ComboBox2 ? FRightHistoryEncoding : FLeftHistoryEncoding);
}

void TMainForm::SpeedButton3Click(TObject*) { Compare(); }

void TMainForm::Compare()
{
    const std::u16string left = FileOf(0, ComboBox1->Text());
    const std::u16string right = FileOf(1, ComboBox2->Text());
    // Two folders: their comparison opens in a tab of its own, in place of
    // the comparison tab they were chosen in if that one holds nothing.
    if (FileKind(left) == TFileKind::Directory && FileKind(right) == TFileKind::Directory) {
        const TComparisonTab* chosenIn =
            ShownIsActive() && !FShown->Comparison && !FShown->Document->Comparing() ? FShown : nullptr;
        OpenView(std::make_unique<TFolderView>(*this, left, right));
        for (size_t i = 0; chosenIn && i < FTabs.size(); ++i)
            if (FTabs[i].Compare.get() == chosenIn && i != FActive) {
                RemoveTab(i);
                break;
            }
        return;
    }
    if (!CompareNames(left, right))
        return;
    // A labelled run (a tool's temporary copies) keeps no histories.
    if (!FShown->Document->Labelled()) {
        if (ComboBox1->Items().IndexOf(left) < 0)
            ComboBox1->Items().Add(left);
        if (ComboBox2->Items().IndexOf(right) < 0)
            ComboBox2->Items().Add(right);
    }
}

bool TMainForm::CompareNames(const std::u16string& left, const std::u16string& right)
{
    if (Editing())
        EndEdit(true);
    if (!FShown->Document->Compare(left, right, kAtOnceMs))
        return false;
    FollowProgress();
    UpdateTabTexts();
    return true;
}

void TMainForm::FollowProgress()
{
    if (FShown->Document->Comparing())
        SetTimer(Handle(), kProgressTimer, kProgressTick, nullptr);
}

void TMainForm::CancelComparison() { FShown->Document->CancelComparison(); }

void TMainForm::WaitForComparison() { FShown->Document->WaitForComparison(); }

void TMainForm::DocumentChanged(TComparisonTab& tab, const TDocumentChange& change)
{
    if (&tab != FShown || !ShownIsActive()) {
        HiddenDocumentChanged(tab, change);
        return;
    }
    switch (change.Kind) {
    case TDocumentChange::Rows: ShowComparison(FShown->Document->Comparison(), change.ChangedOnDisk); break;
    case TDocumentChange::Step: ShowEdited(change.Row, change.NextDifference); break;
    case TDocumentChange::Settled: {
        const int selected = SelectedRow();
        ShowEdited(selected >= 0 ? std::optional<size_t>(static_cast<size_t>(selected)) : std::nullopt, false);
        break;
    }
    case TDocumentChange::Files:
        // A side saved under another name: its box names that file now.
        for (TSide side : {TSide::Left, TSide::Right}) {
            const std::u16string& name = FShown->Document->Comparison()->File(side).Name;
            if (!FShown->Comparison || FShown->Comparison->File(side).Name != name)
                (side == TSide::Left ? ComboBox1 : ComboBox2)->SetText(name);
        }
        FollowFiles(*FShown);
        break;
    case TDocumentChange::Texts:
        if (!FShown->Document->Comparing()) {
            KillTimer(Handle(), kProgressTimer);
            FShown->ProgressText.clear();
        }
        UpdateCaption();
        for (TSide side : {TSide::Left, TSide::Right}) {
            const size_t i = side == TSide::Left ? 0 : 1;
            std::u16string problem = FShown->Document->FileProblemText(side);
            if (problem == FShown->ProblemsShown[i])
                continue;
            FShown->ProblemsShown[i] = std::move(problem);
            StatusBar1->Invalidate();
            StatusBar1->PanelNameChanged(side == TSide::Left ? 0 : 6);
        }
        ShowFormats();
        break;
    }
    UpdateTabTexts();
}

void TMainForm::ShowProgress()
{
    const TCompareProgress* progress = FShown->Document->Progress();
    if (!progress || FShown->Document->Running() < kProgressAfter)
        return;
    const TCompareProgress& p = *progress;
    std::u16string text;
    const auto percent = [&p] {
        const std::uint64_t total = p.Read.Total, done = p.Read.Done;
        const std::uint64_t value = total ? done * 100 / total : 0;
        return Decimal(std::min<std::uint64_t>(value, 100)) + u"%";
    };
    switch (p.Stage.load()) {
    case TCompareProgress::ReadingLeft: text = u"reading the left file, " + percent(); break;
    case TCompareProgress::ReadingRight: text = u"reading the right file, " + percent(); break;
    case TCompareProgress::Aligning: text = u"comparing"; break;
    default: text = u"starting"; break;
    }
    text += u" (Esc cancels)";
    if (text != FShown->ProgressText) {
        FShown->ProgressText = text;
        UpdateCaption();
    }
}

namespace {

// A side's rows as a list reads them: made from the comparison when asked.
TProvidedStrings::TLineMaker RowsOf(const std::shared_ptr<const TComparison>& c, TSide side)
{
    return [c, side](int i, std::u16string& out) { c->Rows().AppendRow(out, side, static_cast<size_t>(i)); };
}

// Their statuses, for readers of a list that need no more.
TProvidedStrings::TLineTag StatusesOf(const std::shared_ptr<const TComparison>& c, TSide side)
{
    return [c, side](int i) {
        const auto row = static_cast<size_t>(i);
        return StatusTag(c->Rows().Status(side, row), c->Rows().Status(Opposite(side), row));
    };
}

} // namespace

void TMainForm::ShowComparison(std::shared_ptr<const TComparison> comparison, const bool changedOnDisk[2])
{
    // Made again (F5, other options), the comparison stays near the lines
    // that were in view.
    const bool again = FShown->Comparison && FShown->Comparison->File(TSide::Left).Name == comparison->File(TSide::Left).Name &&
                       FShown->Comparison->File(TSide::Right).Name == comparison->File(TSide::Right).Name;
    const bool keepView = again && !FShown->Comparison->Binary() && FShown->Comparison->Rows().Count() > 0;
    const int selected = ListBox1->ItemIndex();
    TViewAnchor top, selection;
    if (keepView) {
        top = AnchorOfRow(FShown->Comparison->Rows(), static_cast<size_t>(std::max(0, ListBox1->TopIndex())));
        selection = AnchorOfRow(FShown->Comparison->Rows(), static_cast<size_t>(std::max(0, selected)));
    }

    // Lines matched again (a switch, F5 on unchanged files) are as wide as
    // they were: a million rows' widths take longer than the matching.
    const auto& was = FShown->Comparison;
    const bool sameLines = was && was->Rows().SharedLines(TSide::Left) == comparison->Rows().SharedLines(TSide::Left) &&
                           was->Rows().SharedLines(TSide::Right) == comparison->Rows().SharedLines(TSide::Right);
    // Kept in view, the lists keep their rows until the new ones replace
    // them: emptied, each would hide its scroll bar and show it again, which
    // under Wine lays the frame out twice.
    DetachRows(!keepView);
    FShown->Comparison = std::move(comparison);
    FShown->SteppedRow = -1;
    FollowFiles(*FShown);
    SetNote({});
    AttachRows(!sameLines);
    if (keepView && !FShown->Comparison->Binary() && FShown->Comparison->Rows().Count() > 0) {
        const TComparisonRows& rows = FShown->Comparison->Rows();
        const int row = static_cast<int>(RowOfAnchor(rows, top, changedOnDisk[0], changedOnDisk[1]));
        FLists->ShowRow(row, row);
        if (selected >= 0) {
            const int at = static_cast<int>(RowOfAnchor(rows, selection, changedOnDisk[0], changedOnDisk[1]));
            ListBox1->SetItemIndex(at);
            ListBox2->SetItemIndex(at);
        }
    }
    PaintTable1->Invalidate();
}

void TMainForm::DetachRows(bool clearLists)
{
    // The old rows go before the new ones are measured and shown.
    DropMoves();
    FRowPainter->SetRows(nullptr);
    FOverview->SetRows(nullptr);
    FLeftAccess->SetRows(nullptr);
    FRightAccess->SetRows(nullptr);
    // Emptied, a list hides its scroll bar and goes back to the top: after a
    // step the new rows replace the old ones in one go instead.
    if (clearLists) {
        ListBox1->Items().Clear();
        ListBox2->Items().Clear();
    }
    StringComp1->Strings().Clear();
    StringComp2->Strings().Clear();
    FCharMarks->Clear();
    FRowPainter->SetFound(std::nullopt);
}

void TMainForm::AttachRows(bool measure, bool findMoves)
{
    const TComparisonRows& rows = FShown->Comparison->Rows();
    TakeCounts(*FShown);
    const TComparisonCounts& c = rows.Counts();
    const auto texts = PanelTexts(c, ShownNameOf(0, FShown->Comparison->File(TSide::Left).Name),
                                  ShownNameOf(1, FShown->Comparison->File(TSide::Right).Name));
    // A binary file's rows are no text to read: the lists stay empty and the
    // caption says what the pair is (the export still writes its rows).
    const bool binary = FShown->Comparison->Binary();
    const int count = binary ? 0 : static_cast<int>(rows.Count());
    StringComp1->Strings().Provide(count, RowsOf(FShown->Comparison, TSide::Left));
    StringComp2->Strings().Provide(count, RowsOf(FShown->Comparison, TSide::Right));
    FRowPainter->SetRows(binary ? nullptr : &rows);
    FOverview->SetRows(binary ? nullptr : &rows);
    FLeftAccess->SetRows(binary ? nullptr : &rows);
    FRightAccess->SetRows(binary ? nullptr : &rows);
    ListBox1->Items().Provide(count, RowsOf(FShown->Comparison, TSide::Left), StatusesOf(FShown->Comparison, TSide::Left));
    ListBox2->Items().Provide(count, RowsOf(FShown->Comparison, TSide::Right), StatusesOf(FShown->Comparison, TSide::Right));

    if (measure)
        UpdateContentWidths();

    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetText(texts[static_cast<size_t>(i)]);
    StatusBar1->Invalidate();
    ShowFormats();
    UpdateViewMetrics();
    if (findMoves)
        FindMovesAgain();
}

int TMainForm::DrawnWidth(TTextMeasurer& font, std::u16string_view line, const TTextLayout& layout)
{
    return NeedsLayout(line, layout) ? font.Width(DrawnText(line, layout)) : font.Width(line);
}

void TMainForm::UpdateContentWidths()
{
    if (!FShown->Comparison)
        return;
    if (FShown->Comparison->Binary()) {
        ListBox1->SetCharCount(0);
        ListBox2->SetCharCount(0);
        return;
    }
    const TComparisonRows& rows = FShown->Comparison->Rows();
    const TTextLayout layout = FRowPainter->Layout();
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        const TSide side = list == ListBox1 ? TSide::Left : TSide::Right;
        TTextMeasurer font(list->Font());
        // An entry is the status character and the line: the lists draw
        // the line alone, laid out.
        const int widest = rows.MaxEntryWidth(side, [&](std::u16string_view entry) {
            return DrawnWidth(font, entry.empty() ? entry : entry.substr(1), layout);
        });
        list->SetCharCount(FRowPainter->RowExtent(*list, widest));
    }
}

void TMainForm::UpdateViewMetrics()
{
    FOverview->UpdateMetrics(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight());
}

} // namespace zw
