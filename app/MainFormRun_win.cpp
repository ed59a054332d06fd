// The main window's life cycle, the "Compare" command and showing a
// comparison.

#include "MainForm_win.h"

#include "app/FileWatch_win.h"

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
constexpr UINT kProgressTick = 100;

} // namespace

std::u16string TMainForm::FileProblemText(TSide side) const { return FDocument->FileProblemText(side); }

void TMainForm::FormCreate(TObject*)
{
    LAdd = LChange = RAdd = RChange = -1;
    FJobWindow = Handle();
    // On a monitor of its own scale the window was made at the system's.
    if (const int dpi = WindowDpi(Handle()); dpi != FScale.Dpi) {
        ApplyScale(dpi);
        FormResize(this);
    }
    FLists->Start();
    FAnnouncer = std::make_unique<TAnnouncer>(Handle());
    BuildMenuBar();
    ApplyPalette();

    emL = std::make_unique<TEventManager>(ListBox1->Handle());
    emL->OnMessage = [this](TObject* s, TMessage m) { emLMessage(s, m); };
    emR = std::make_unique<TEventManager>(ListBox2->Handle());
    emR->OnMessage = [this](TObject* s, TMessage m) { emRMessage(s, m); };

    // A labelled run (a tool's temporary copies) keeps no histories.
    if (!FDocument->Labelled() && FileExists(HistoryPath(u"left.dat")))
        LoadHistory(*ComboBox1, u"left.dat");
    if (!FDocument->Labelled() && FileExists(HistoryPath(u"right.dat")))
        LoadHistory(*ComboBox2, u"right.dat");

    // Switches on the command line hold for this run; otherwise the stored ones.
    if (FArgOptions)
        FDocument->SetOptions(*FArgOptions);
    else
        ReadOptions();
    ReadTextLayout();
    ReadMovesOption();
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
    return FDocument->FileOf(side == 0 ? TSide::Left : TSide::Right, boxText);
}

std::u16string TMainForm::ShownNameOf(int side, const std::u16string& fileName) const
{
    return FDocument->ShownNameOf(side == 0 ? TSide::Left : TSide::Right, fileName);
}

void TMainForm::FormDestroy(TObject*)
{
    FDocument->CancelComparison();
    FMovesJob.reset();
    FWatch.reset();
    if (FFindDialog) {
        Application().RemoveModelessDialog(FFindDialog);
        DestroyWindow(FFindDialog);
        FFindDialog = nullptr;
    }
    if (!FDocument->Labelled()) {
        SaveHistory(*ComboBox1, u"left.dat");
        SaveHistory(*ComboBox2, u"right.dat");
    }
    emL.reset();
    emR.reset();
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
    if (!CompareNames(left, right))
        return;
    // A labelled run (a tool's temporary copies) keeps no histories.
    if (!FDocument->Labelled()) {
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
    if (!FDocument->Compare(left, right, kAtOnceMs))
        return false;
    FollowProgress();
    return true;
}

void TMainForm::FollowProgress()
{
    if (FDocument->Comparing())
        SetTimer(Handle(), kProgressTimer, kProgressTick, nullptr);
}

void TMainForm::CancelComparison() { FDocument->CancelComparison(); }

void TMainForm::WaitForComparison() { FDocument->WaitForComparison(); }

void TMainForm::DocumentChanged(const TDocumentChange& change)
{
    switch (change.Kind) {
    case TDocumentChange::Rows: ShowComparison(FDocument->Comparison(), change.ChangedOnDisk); break;
    case TDocumentChange::Step: ShowEdited(change.Row, change.NextDifference); break;
    case TDocumentChange::Settled: {
        const int selected = SelectedRow();
        ShowEdited(selected >= 0 ? std::optional<size_t>(static_cast<size_t>(selected)) : std::nullopt, false);
        break;
    }
    case TDocumentChange::Files:
        // A side saved under another name: its box names that file now.
        for (TSide side : {TSide::Left, TSide::Right}) {
            const std::u16string& name = FDocument->Comparison()->File(side).Name;
            if (!FComparison || FComparison->File(side).Name != name)
                (side == TSide::Left ? ComboBox1 : ComboBox2)->SetText(name);
        }
        FollowFiles();
        break;
    case TDocumentChange::Texts:
        if (!FDocument->Comparing()) {
            KillTimer(Handle(), kProgressTimer);
            FProgressText.clear();
        }
        UpdateCaption();
        for (TSide side : {TSide::Left, TSide::Right}) {
            const size_t i = side == TSide::Left ? 0 : 1;
            std::u16string problem = FDocument->FileProblemText(side);
            if (problem == FProblemsShown[i])
                continue;
            FProblemsShown[i] = std::move(problem);
            StatusBar1->Invalidate();
            StatusBar1->PanelNameChanged(side == TSide::Left ? 0 : 6);
        }
        ShowFormats();
        break;
    }
}

void TMainForm::ShowProgress()
{
    const TCompareProgress* progress = FDocument->Progress();
    if (!progress || FDocument->Running() < kProgressAfter)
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
    if (text != FProgressText) {
        FProgressText = text;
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
    const bool again = FComparison && FComparison->File(TSide::Left).Name == comparison->File(TSide::Left).Name &&
                       FComparison->File(TSide::Right).Name == comparison->File(TSide::Right).Name;
    const bool keepView = again && !FComparison->Binary() && FComparison->Rows().Count() > 0;
    const int selected = ListBox1->ItemIndex();
    TViewAnchor top, selection;
    if (keepView) {
        top = AnchorOfRow(FComparison->Rows(), static_cast<size_t>(std::max(0, ListBox1->TopIndex())));
        selection = AnchorOfRow(FComparison->Rows(), static_cast<size_t>(std::max(0, selected)));
    }

    // Lines matched again (a switch, F5 on unchanged files) are as wide as
    // they were: a million rows' widths take longer than the matching.
    const bool sameLines = FComparison &&
                           FComparison->Rows().SharedLines(TSide::Left) == comparison->Rows().SharedLines(TSide::Left) &&
                           FComparison->Rows().SharedLines(TSide::Right) == comparison->Rows().SharedLines(TSide::Right);
    DetachRows();
    FComparison = std::move(comparison);
    FSteppedRow = -1;
    FollowFiles();
    SetNote({});
    AttachRows(!sameLines);
    if (keepView && !FComparison->Binary() && FComparison->Rows().Count() > 0) {
        const TComparisonRows& rows = FComparison->Rows();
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

void TMainForm::AttachRows(bool measure)
{
    const TComparisonRows& rows = FComparison->Rows();

    const TComparisonCounts& c = rows.Counts();
    LAdd = c.LAdd;
    LChange = c.LChange;
    RAdd = c.RAdd;
    RChange = c.RChange;
    LNumber = c.LNumber;
    RNumber = c.RNumber;
    const auto texts = PanelTexts(c, ShownNameOf(0, FComparison->File(TSide::Left).Name),
                                  ShownNameOf(1, FComparison->File(TSide::Right).Name));
    // A binary file's rows are no text to read: the lists stay empty and the
    // caption says what the pair is (the export still writes its rows).
    const bool binary = FComparison->Binary();
    const int count = binary ? 0 : static_cast<int>(rows.Count());
    StringComp1->Strings().Provide(count, RowsOf(FComparison, TSide::Left));
    StringComp2->Strings().Provide(count, RowsOf(FComparison, TSide::Right));
    FRowPainter->SetRows(binary ? nullptr : &rows);
    FOverview->SetRows(binary ? nullptr : &rows);
    FLeftAccess->SetRows(binary ? nullptr : &rows);
    FRightAccess->SetRows(binary ? nullptr : &rows);
    ListBox1->Items().Provide(count, RowsOf(FComparison, TSide::Left), StatusesOf(FComparison, TSide::Left));
    ListBox2->Items().Provide(count, RowsOf(FComparison, TSide::Right), StatusesOf(FComparison, TSide::Right));

    if (measure)
        UpdateContentWidths();

    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetText(texts[static_cast<size_t>(i)]);
    StatusBar1->Invalidate();
    ShowFormats();
    UpdateViewMetrics();
    FindMovesAgain();
}

int TMainForm::DrawnWidth(TTextMeasurer& font, std::u16string_view line, const TTextLayout& layout)
{
    return NeedsLayout(line, layout) ? font.Width(DrawnText(line, layout)) : font.Width(line);
}

void TMainForm::UpdateContentWidths()
{
    if (!FComparison)
        return;
    if (FComparison->Binary()) {
        ListBox1->SetCharCount(0);
        ListBox2->SetCharCount(0);
        return;
    }
    const TComparisonRows& rows = FComparison->Rows();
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
