// "Save as patch..." on the lists' and the overview's context menu: the
// shown comparison as a unified diff, with its match switches and the names
// (or labels) it shows, for patch and for code review tools.

#include "app/MainForm_win.h"

#include "app/FileWatch_win.h"
#include "app/RelativeName.h"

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

// The full name of a file named relative to the working directory.
std::u16string FullFileName(const std::u16string& name)
{
    const auto* w = reinterpret_cast<const wchar_t*>(name.c_str());
    const DWORD n = GetFullPathNameW(w, 0, nullptr, nullptr);
    if (n == 0)
        return name;
    std::u16string full(n, u'\0');
    const DWORD got = GetFullPathNameW(w, n, reinterpret_cast<wchar_t*>(full.data()), nullptr);
    if (got == 0 || got >= n)
        return name;
    full.resize(got);
    return full;
}

} // namespace

void TMainForm::StartInFolderOf(TSaveDialog& dialog, TSide side, const std::u16string& fileName) const
{
    // The last-used folder (even one of an earlier run) is not where this
    // side's files are.
    if (FShown->Comparison)
        dialog.SetInitialDir(FolderOf(FullFileName(FShown->Comparison->File(side).Name)));
    dialog.SetFileName(NamePart(fileName));
}

void TMainForm::BuildPatchDialog()
{
    SaveDialog2 = TComponent::Create<TSaveDialog>(this);
    SaveDialog2->SetName(u"SaveDialog2");
    SaveDialog2->SetFilter(u"Patch files (*.patch;*.diff)|*.patch;*.diff");
    SaveDialog2->SetDefaultExt(u"patch");
    SaveDialog2->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
}

bool TMainForm::CanSavePatch() const { return FShown->Comparison && !FShown->Comparison->Binary(); }

void TMainForm::SaveAsPatch1Click(TObject*)
{
    if (!CanSavePatch())
        return;
    const TComparedFile& left = FShown->Comparison->File(TSide::Left);
    // Beside the right file, where patch finds both files by the names the
    // patch gives them.
    StartInFolderOf(*SaveDialog2, TSide::Right, NamePart(ShownNameOf(0, left.Name)) + u".patch");
    if (!SaveDialog2->Execute())
        return;
    SavePatchTo(SaveDialog2->FileName());
}

void TMainForm::SavePatchTo(const std::u16string& path)
{
    if (!CanSavePatch())
        return;
    const std::u16string& left = FShown->Comparison->File(TSide::Left).Name;
    const std::u16string& right = FShown->Comparison->File(TSide::Right).Name;
    // Neither compared file is replaced, by whatever name the dialog gave.
    CheckWriteTarget(path, {left, right});
    // A labelled side is named by its label, as the window shows it; a file
    // in the patch's folder or below it by its name from there, so that
    // patch run in that folder finds it.
    const std::u16string folder = FolderOf(FullFileName(path));
    const auto name = [&](const std::u16string& file, const std::u16string& shown) {
        TPatchName n = PatchNameOf(file, shown != file ? &shown : nullptr);
        if (shown == file)
            n.Name = NameRelativeTo(FullFileName(file), folder);
        return n;
    };
    const TUnifiedDiff diff =
        MakeUnifiedDiff(*FShown->Comparison, name(left, ShownNameOf(0, left)), name(right, ShownNameOf(1, right)));
    WriteFileSafely(path, diff.Bytes);
}

} // namespace zw
