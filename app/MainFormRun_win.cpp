// The main window's life cycle, the "Compare" command and the comparison run.

#include "MainForm_win.h"

#include "compare/ComparisonModel.h"
#include "compare/ComparisonRows.h"
#include "text/FileAccess.h"
#include "text/History.h"
#include "text/TextFile.h"
#include "ui/TextMeasure_win.h"
#include "engine/CharDiffCache.h"
#include "engine/LineComparer.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dpi_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "overview/Overview_win.h"
#include "view/EventManager_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

void TMainForm::FormCreate(TObject*)
{
    LAdd = LChange = RAdd = RChange = -1;
    // On a monitor of its own scale the window was made at the system's.
    if (const int dpi = WindowDpi(Handle()); dpi != FScale.Dpi) {
        ApplyScale(dpi);
        FormResize(this);
    }
    FLists->Start();

    emL = std::make_unique<TEventManager>(ListBox1->Handle());
    emL->OnMessage = [this](TObject* s, TMessage m) { emLMessage(s, m); };
    emR = std::make_unique<TEventManager>(ListBox2->Handle());
    emR->OnMessage = [this](TObject* s, TMessage m) { emRMessage(s, m); };

    if (FileExists(HistoryPath(u"left.dat")))
        LoadHistory(*ComboBox1, u"left.dat");
    if (FileExists(HistoryPath(u"right.dat")))
        LoadHistory(*ComboBox2, u"right.dat");

    if (FArgs.size() == 2 && FileExists(FArgs[0]) && FileExists(FArgs[1])) {
        ComboBox1->SetText(FArgs[0]);
        ComboBox2->SetText(FArgs[1]);
        SpeedButton3Click(this);
    }
}

void TMainForm::FormDestroy(TObject*)
{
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

void TMainForm::SpeedButton3Click(TObject*)
{
    const std::u16string left = ComboBox1->Text();
    const std::u16string right = ComboBox2->Text();
    if (!FileExists(left) || !FileExists(right))
        return;
    if (ComboBox1->Items().IndexOf(left) < 0)
        ComboBox1->Items().Add(left);
    if (ComboBox2->Items().IndexOf(right) < 0)
        ComboBox2->Items().Add(right);
    StringComp1->SetLines(LoadTextLines(left).Lines);
    StringComp2->SetLines(LoadTextLines(right).Lines);
    RunComparison();
}

namespace {

// A side's rows as a list reads them: made from the comparison when asked.
TProvidedStrings::TLineMaker RowsOf(const std::shared_ptr<const TComparisonRows>& rows, TSide side)
{
    return [rows, side](int i, std::u16string& out) { rows->AppendRow(out, side, static_cast<size_t>(i)); };
}

// Their statuses, for the overview and the difference steps, which need no more.
TProvidedStrings::TLineTag StatusesOf(const std::shared_ptr<const TComparisonRows>& rows, TSide side)
{
    return [rows, side](int i) {
        const auto row = static_cast<size_t>(i);
        return StatusTag(rows->Status(side, row), rows->Status(Opposite(side), row));
    };
}

} // namespace

void TMainForm::RunComparison()
{
    TLineStore leftLines = StringComp1->TakeLines();
    TLineStore rightLines = StringComp2->TakeLines();
    EditScript steps = AlignLines(leftLines, rightLines);

    // The old rows go before the new ones are measured and shown; the lists
    // and the components share the new rows, which hold each line once.
    ListBox1->Items().Clear();
    ListBox2->Items().Clear();
    const auto rows =
        std::make_shared<const TComparisonRows>(std::move(leftLines), std::move(rightLines), std::move(steps));
    TTextMeasurer leftFont(ListBox1->Font());
    TTextMeasurer rightFont(ListBox2->Font());
    const int leftWidth = rows->MaxEntryWidth(TSide::Left, [&](std::u16string_view s) { return leftFont.Width(s); });
    const int rightWidth =
        rows->MaxEntryWidth(TSide::Right, [&](std::u16string_view s) { return rightFont.Width(s); });

    const TComparisonCounts& c = rows->Counts();
    LAdd = c.LAdd;
    LChange = c.LChange;
    RAdd = c.RAdd;
    RChange = c.RChange;
    LNumber = c.LNumber;
    RNumber = c.RNumber;
    const auto texts = PanelTexts(c, ComboBox1->Text(), ComboBox2->Text());
    const int count = static_cast<int>(rows->Count());
    StringComp1->Strings().Provide(count, RowsOf(rows, TSide::Left));
    StringComp2->Strings().Provide(count, RowsOf(rows, TSide::Right));

    // A new comparison: character results of the old rows are of no more use.
    FCharDiffs->Clear();
    ListBox1->Items().Provide(count, RowsOf(rows, TSide::Left), StatusesOf(rows, TSide::Left));
    ListBox2->Items().Provide(count, RowsOf(rows, TSide::Right), StatusesOf(rows, TSide::Right));

    TTextMeasurer windowFont(Font());
    const TMeasure measureWindow = [&](std::u16string_view s) { return windowFont.Width(s); };
    ListBox1->SetCharCount(ContentWidth(count, leftWidth, measureWindow));
    ListBox2->SetCharCount(ContentWidth(count, rightWidth, measureWindow));

    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetText(texts[static_cast<size_t>(i)]);
    StatusBar1->Invalidate();
    UpdateViewMetrics();
}

void TMainForm::UpdateViewMetrics()
{
    FOverview->UpdateMetrics(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight());
}

} // namespace zw
