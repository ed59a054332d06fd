// "Export..." on the lists' and the overview's context menu.

#include "app/MainForm_win.h"

#include "export/ExportFormat.h"
#include "text/FileAccess.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dialogs_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

void TMainForm::Export1Click(TObject*)
{
    if (!SaveDialog1->Execute())
        return;
    ExportTo(ExportFileName(SaveDialog1->FileName()));
}

void TMainForm::ExportTo(const std::u16string& path)
{
    // Neither a file named in the boxes (the export's header) nor one the
    // shown comparison was made of (named in the status bar) is replaced.
    const auto& panels = StatusBar1->Panels();
    CheckWriteTarget(path, {ComboBox1->Text(), ComboBox2->Text(), panels[0]->Text(), panels[6]->Text()});
    WriteExport(path, ListBox1->Items(), ComboBox1->Text(), ComboBox2->Text());
}

} // namespace zw
