// "Save as patch..." on the lists' and the overview's context menu: the
// shown comparison as a unified diff, with its match switches and the names
// (or labels) it shows, for patch and for code review tools.

#include "app/MainForm_win.h"

#include "compare/Comparison.h"
#include "export/UnifiedDiff.h"
#include "text/FileAccess.h"
#include "ui/Dialogs_win.h"
#include "ui/Menus_win.h"

namespace zw {

namespace {

// The name part of a path, after its last slash or backslash.
std::u16string NamePart(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

} // namespace

void TMainForm::BuildPatchItem()
{
    SaveAsPatch1 = TComponent::Create<TMenuItem>(this);
    SaveAsPatch1->SetName(u"SaveAsPatch1");
    SaveAsPatch1->SetCaption(u"Save as patch...");
    PopupMenu1->Items().Add(SaveAsPatch1);
    SaveAsPatch1->OnClick = [this](TObject* s) { SaveAsPatch1Click(s); };
    SaveAsPatch1->SetEnabled(false);
    // Whether there is something to save is asked as the menu opens.
    PopupMenu1->OnPopup = [this, before = PopupMenu1->OnPopup](TObject* s) {
        if (before)
            before(s);
        SaveAsPatch1->SetEnabled(CanSavePatch());
    };

    SaveDialog2 = TComponent::Create<TSaveDialog>(this);
    SaveDialog2->SetName(u"SaveDialog2");
    SaveDialog2->SetFilter(u"Patch files (*.patch;*.diff)|*.patch;*.diff");
    SaveDialog2->SetDefaultExt(u"patch");
    SaveDialog2->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
}

bool TMainForm::CanSavePatch() const { return FComparison && !FComparison->Binary(); }

void TMainForm::SaveAsPatch1Click(TObject*)
{
    if (!CanSavePatch())
        return;
    const TComparedFile& left = FComparison->File(TSide::Left);
    SaveDialog2->SetFileName(NamePart(ShownNameOf(0, left.Name)) + u".patch");
    if (!SaveDialog2->Execute())
        return;
    SavePatchTo(SaveDialog2->FileName());
}

void TMainForm::SavePatchTo(const std::u16string& path)
{
    if (!CanSavePatch())
        return;
    const std::u16string& left = FComparison->File(TSide::Left).Name;
    const std::u16string& right = FComparison->File(TSide::Right).Name;
    // Neither compared file is replaced, by whatever name the dialog gave.
    CheckWriteTarget(path, {left, right});
    // A labelled side is named by its label, as the window shows it.
    const std::u16string leftShown = ShownNameOf(0, left), rightShown = ShownNameOf(1, right);
    const TUnifiedDiff diff =
        MakeUnifiedDiff(*FComparison, PatchNameOf(left, leftShown != left ? &leftShown : nullptr),
                        PatchNameOf(right, rightShown != right ? &rightShown : nullptr));
    WriteFileSafely(path, diff.Bytes);
}

} // namespace zw
