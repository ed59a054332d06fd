// "Export..." on the lists' and the overview's context menu.

#include "app/MainForm_win.h"

#include "compare/Comparison.h"
#include "export/ExportFormat.h"
#include "text/FileAccess.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dialogs_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

void TMainForm::Export1Click(TObject*)
{
    StartInFolderOf(*SaveDialog1, TSide::Right, SaveDialog1->FileName());
    if (!SaveDialog1->Execute())
        return;
    ExportTo(ExportFileName(SaveDialog1->FileName()));
}

void TMainForm::ExportTo(const std::u16string& path)
{
    // Neither a file named in the boxes (the export's header) nor one the
    // shown comparison was made of is replaced.
    std::vector<std::u16string> keep{ComboBox1->Text(), ComboBox2->Text()};
    if (FShown->Comparison) {
        keep.push_back(FShown->Comparison->File(TSide::Left).Name);
        keep.push_back(FShown->Comparison->File(TSide::Right).Name);
    }
    CheckWriteTarget(path, keep);
    if (FShown->Comparison)
        WriteExport(path, FShown->Comparison->Rows(), ComboBox1->Text(), ComboBox2->Text());
    else
        WriteExport(path, TComparisonRows(), ComboBox1->Text(), ComboBox2->Text());
}

} // namespace zw
