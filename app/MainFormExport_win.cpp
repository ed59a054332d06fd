// "Export..." on the lists' and the overview's context menu.

#include "app/MainForm_win.h"

#include "export/ExportFormat.h"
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
    WriteExport(path, ListBox1->Items(), ComboBox1->Text(), ComboBox2->Text());
}

} // namespace zw
