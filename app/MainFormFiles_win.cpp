// Choosing files: the "..." buttons and Enter in the file name boxes.

#include "MainForm_win.h"

#include "text/FileAccess.h"
#include "ui/Dialogs_win.h"
#include "ui/StdCtrls_win.h"

namespace zw {

void TMainForm::BrowseFile(TComboBox& box)
{
    // The dialog opens where the box's file is, or in the box's folder,
    // from which its button takes that folder at once.
    const std::u16string text = box.Text();
    if (FileKind(text) == TFileKind::Directory) {
        OpenDialog1->SetInitialDir(text);
    } else if (FileExists(text)) {
        const size_t cut = text.find_last_of(u"\\:");
        if (cut != std::u16string::npos)
            OpenDialog1->SetInitialDir(text.substr(0, cut + 1));
    }
    if (OpenDialog1->Execute())
        box.SetText(OpenDialog1->FileName());
}

void TMainForm::SpeedButton1Click(TObject*) { BrowseFile(*ComboBox1); }
void TMainForm::SpeedButton2Click(TObject*) { BrowseFile(*ComboBox2); }

void TMainForm::ComboBox1KeyPress(TObject*, char16_t& Key)
{
    if (Key == 13) {
        Key = 0;
        Compare();
    }
}

void TMainForm::ComboBox2KeyPress(TObject* Sender, char16_t& Key)
{
    ComboBox1KeyPress(Sender, Key);
}

} // namespace zw
