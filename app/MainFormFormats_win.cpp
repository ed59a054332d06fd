// Each file's format beside its name box: its encoding, with its mark, and
// its line ends ("UTF-8 BOM · CRLF"), so that a file read in the wrong
// encoding is seen before it is saved. Static texts: screen readers read
// them with the box they stand beside, and hear each change.

#include "MainForm_win.h"

#include "compare/Comparison.h"
#include "text/FormatName.h"
#include "ui/StdCtrls_win.h"

namespace zw {

void TMainForm::BuildFormatLabels()
{
    for (auto [label, name] : {std::pair{&FormatLabel1, u"FormatLabel1"}, std::pair{&FormatLabel2, u"FormatLabel2"}}) {
        *label = TComponent::Create<zw::TLabel>(this);
        (*label)->SetName(name);
        (*label)->SetAutoSize(false);
        (*label)->SetParentFont(false);
        (*label)->Font().SetName(u"Segoe UI");
        (*label)->SetParent(this);
    }
}

void TMainForm::ShowFormats()
{
    for (const TSide side : {TSide::Left, TSide::Right}) {
        zw::TLabel* label = side == TSide::Left ? FormatLabel1 : FormatLabel2;
        if (!FShown->Comparison || !FileProblemText(side).empty()) {
            label->SetCaption({});
            continue;
        }
        const TComparedFile& file = FShown->Comparison->File(side);
        label->SetCaption(FormatName(file.Format, FShown->Comparison->Rows().Lines(side)));
    }
}

} // namespace zw
