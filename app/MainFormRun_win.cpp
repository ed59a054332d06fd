// The main window's life cycle, the "Compare" command and showing a
// comparison.

#include "MainForm_win.h"

#include "compare/CompareJob.h"
#include "compare/Comparison.h"
#include "compare/ComparisonModel.h"
#include "text/FileAccess.h"
#include "text/History.h"
#include "ui/TextMeasure_win.h"
#include "engine/CharMarkCache.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dpi_win.h"
#include "ui/ExtCtrls_win.h"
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

// A comparison that ends within this long is shown at once, without the
// window drawing a half state in between; a longer one goes on behind a
// window that keeps answering.
constexpr int kAtOnceMs = 80;
// Progress appears only for work that takes a noticeable while.
constexpr auto kProgressAfter = std::chrono::milliseconds(500);
constexpr UINT kProgressTick = 100;

} // namespace

void TMainForm::FormCreate(TObject*)
{
    LAdd = LChange = RAdd = RChange = -1;
    // On a monitor of its own scale the window was made at the system's.
    if (const int dpi = WindowDpi(Handle()); dpi != FScale.Dpi) {
        ApplyScale(dpi);
        FormResize(this);
    }
    FLists->Start();
    FAnnouncer = std::make_unique<TAnnouncer>(Handle());
    ApplyPalette();

    emL = std::make_unique<TEventManager>(ListBox1->Handle());
    emL->OnMessage = [this](TObject* s, TMessage m) { emLMessage(s, m); };
    emR = std::make_unique<TEventManager>(ListBox2->Handle());
    emR->OnMessage = [this](TObject* s, TMessage m) { emRMessage(s, m); };

    if (FileExists(HistoryPath(u"left.dat")))
        LoadHistory(*ComboBox1, u"left.dat");
    if (FileExists(HistoryPath(u"right.dat")))
        LoadHistory(*ComboBox2, u"right.dat");

    // Switches on the command line hold for this run; otherwise the stored ones.
    if (FArgOptions)
        FOptions = *FArgOptions;
    else
        ReadOptions();
    UpdateOptionItems();
    UpdateCaption();

    if (FArgs.size() == 2 && FileExists(FArgs[0]) && FileExists(FArgs[1])) {
        ComboBox1->SetText(FArgs[0]);
        ComboBox2->SetText(FArgs[1]);
        Compare();
    }
}

void TMainForm::FormDestroy(TObject*)
{
    FJob.reset();
    SaveHistory(*ComboBox1, u"left.dat");
    SaveHistory(*ComboBox2, u"right.dat");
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
    const std::u16string left = ComboBox1->Text();
    const std::u16string right = ComboBox2->Text();
    if (!FileExists(left) || !FileExists(right))
        return;
    if (ComboBox1->Items().IndexOf(left) < 0)
        ComboBox1->Items().Add(left);
    if (ComboBox2->Items().IndexOf(right) < 0)
        ComboBox2->Items().Add(right);

    // The comparison still running is of no more use.
    CancelComparison();
    const HWND window = Handle();
    FJob = std::make_unique<TCompareJob>(left, right, FOptions,
                                         [window] { PostMessageW(window, kComparisonEnded, 0, 0); });
    FJobStart = std::chrono::steady_clock::now();
    if (FJob->WaitFor(kAtOnceMs)) {
        ComparisonEnded();
        return;
    }
    SetTimer(window, kProgressTimer, kProgressTick, nullptr);
}

void TMainForm::CancelComparison()
{
    if (!FJob)
        return;
    // Destroying the job cancels it and waits the moment it takes to stop.
    FJob.reset();
    KillTimer(Handle(), kProgressTimer);
    FProgressText.clear();
    UpdateCaption();
}

void TMainForm::WaitForComparison()
{
    if (FJob && FJob->WaitFor(24 * 60 * 60 * 1000))
        ComparisonEnded();
}

void TMainForm::ComparisonEnded()
{
    // A message from a job that was replaced or already shown.
    if (!FJob || !FJob->Ended())
        return;
    const std::unique_ptr<TCompareJob> job = std::move(FJob);
    KillTimer(Handle(), kProgressTimer);
    FProgressText.clear();
    UpdateCaption();
    if (auto result = job->Result()) {
        ShowComparison(std::move(result));
        return;
    }
    // Cancelled: the shown comparison stays as it was.
    if (const std::u16string error = job->ErrorText(); !error.empty())
        throw Exception(error);
}

void TMainForm::ShowProgress()
{
    if (!FJob)
        return;
    if (std::chrono::steady_clock::now() - FJobStart < kProgressAfter)
        return;
    const TCompareProgress& p = FJob->Progress();
    std::u16string text;
    const auto percent = [&p] {
        const std::uint64_t total = p.Read.Total, done = p.Read.Done;
        const std::uint64_t value = total ? done * 100 / total : 0;
        const std::string digits = std::to_string(std::min<std::uint64_t>(value, 100));
        return std::u16string(digits.begin(), digits.end()) + u"%";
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

void TMainForm::ShowComparison(std::shared_ptr<const TComparison> comparison)
{
    // Made again (F5, other options), the comparison stays near the lines
    // that were in view.
    const bool again = FComparison && FComparison->File(TSide::Left).Name == comparison->File(TSide::Left).Name &&
                       FComparison->File(TSide::Right).Name == comparison->File(TSide::Right).Name;
    std::uint32_t topLine = 0;
    if (again && FComparison->Rows().Count() > 0) {
        const size_t top = std::min<size_t>(static_cast<size_t>(std::max(0, ListBox1->TopIndex())),
                                            FComparison->Rows().Count() - 1);
        topLine = FComparison->Rows().Line(TSide::Left, top).Number;
    }

    // The old rows go before the new ones are measured and shown.
    FRowPainter->SetRows(nullptr);
    FOverview->SetRows(nullptr);
    FLeftAccess->SetRows(nullptr);
    FRightAccess->SetRows(nullptr);
    ListBox1->Items().Clear();
    ListBox2->Items().Clear();
    StringComp1->Strings().Clear();
    StringComp2->Strings().Clear();
    FCharMarks->Clear();
    FComparison = std::move(comparison);
    const TComparisonRows& rows = FComparison->Rows();

    TTextMeasurer leftFont(ListBox1->Font());
    TTextMeasurer rightFont(ListBox2->Font());
    const int leftWidth = rows.MaxEntryWidth(TSide::Left, [&](std::u16string_view s) { return leftFont.Width(s); });
    const int rightWidth =
        rows.MaxEntryWidth(TSide::Right, [&](std::u16string_view s) { return rightFont.Width(s); });

    const TComparisonCounts& c = rows.Counts();
    LAdd = c.LAdd;
    LChange = c.LChange;
    RAdd = c.RAdd;
    RChange = c.RChange;
    LNumber = c.LNumber;
    RNumber = c.RNumber;
    const auto texts =
        PanelTexts(c, FComparison->File(TSide::Left).Name, FComparison->File(TSide::Right).Name);
    const int count = static_cast<int>(rows.Count());
    StringComp1->Strings().Provide(count, RowsOf(FComparison, TSide::Left));
    StringComp2->Strings().Provide(count, RowsOf(FComparison, TSide::Right));
    FRowPainter->SetRows(&rows);
    FOverview->SetRows(&rows);
    FLeftAccess->SetRows(&rows);
    FRightAccess->SetRows(&rows);
    ListBox1->Items().Provide(count, RowsOf(FComparison, TSide::Left), StatusesOf(FComparison, TSide::Left));
    ListBox2->Items().Provide(count, RowsOf(FComparison, TSide::Right), StatusesOf(FComparison, TSide::Right));

    TTextMeasurer windowFont(Font());
    const TMeasure measureWindow = [&](std::u16string_view s) { return windowFont.Width(s); };
    ListBox1->SetCharCount(ContentWidth(count, leftWidth, measureWindow));
    ListBox2->SetCharCount(ContentWidth(count, rightWidth, measureWindow));

    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetText(texts[static_cast<size_t>(i)]);
    StatusBar1->Invalidate();
    UpdateViewMetrics();
    if (again && topLine > 0)
    {
        const int row = static_cast<int>(rows.RowOfLine(TSide::Left, topLine));
        FLists->ShowRow(row, row);
    }
    PaintTable1->Invalidate();
}

void TMainForm::UpdateViewMetrics()
{
    FOverview->UpdateMetrics(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight());
}

} // namespace zw
