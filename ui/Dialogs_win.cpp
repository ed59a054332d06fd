#include "ui/Dialogs_win.h"

#include "base/Exception.h"
#include "ui/ItemDialog_win.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zw {

// DialogFlags passes these bits on untranslated, so a value that differed from the SDK's would
// select another option; the build stops instead.
static_assert(ofReadOnly == OFN_READONLY && ofOverwritePrompt == OFN_OVERWRITEPROMPT &&
              ofHideReadOnly == OFN_HIDEREADONLY && ofNoChangeDir == OFN_NOCHANGEDIR &&
              ofNoValidate == OFN_NOVALIDATE && ofAllowMultiSelect == OFN_ALLOWMULTISELECT &&
              ofPathMustExist == OFN_PATHMUSTEXIST && ofFileMustExist == OFN_FILEMUSTEXIST &&
              ofCreatePrompt == OFN_CREATEPROMPT && ofNoReadOnlyReturn == OFN_NOREADONLYRETURN &&
              ofNoDereferenceLinks == OFN_NODEREFERENCELINKS && ofEnableSizing == OFN_ENABLESIZING &&
              ofDontAddToRecent == OFN_DONTADDTORECENT && ofForceShowHidden == OFN_FORCESHOWHIDDEN &&
              kOfnExplorer == OFN_EXPLORER);

namespace {

const wchar_t* WOrNull(const std::u16string& s)
{
    // The pointer belongs to s, which must outlive the dialog call. Null selects the system's
    // default, such as its standard title.
    return s.empty() ? nullptr : reinterpret_cast<const wchar_t*>(s.c_str());
}

// A folder's name as the system tells folders apart: in any letter case,
// without a separator at its end.
std::u16string FolderKey(std::u16string folder)
{
    while (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    if (!folder.empty())
        ::CharUpperBuffW(reinterpret_cast<wchar_t*>(folder.data()), static_cast<DWORD>(folder.size()));
    return folder;
}

// Room for long paths (\\?\ names reach 32767 characters).
constexpr size_t kFileBuffer = 32768;

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() { return Run(false); }

bool TOpenDialog::Run(bool save)
{
    if (!save && !FFolderButton.empty())
        return RunWithFolderButton();
    const std::u16string filter = DialogFilter(FFilter);
    std::u16string defaultExt = FDefaultExt;
    if (!defaultExt.empty() && defaultExt.front() == u'.')
        defaultExt.erase(0, 1);

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<wchar_t> file(kFileBuffer, L'\0');
        if (attempt == 0)
            std::copy_n(FFileName.c_str(), std::min(FFileName.size(), kFileBuffer - 1), file.data());

        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = ::GetActiveWindow();
        ofn.lpstrFilter = WOrNull(filter);
        ofn.nFilterIndex = static_cast<DWORD>(std::max(FFilterIndex, 1));
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.lpstrInitialDir = WOrNull(FInitialDir);
        ofn.lpstrTitle = WOrNull(FTitle);
        ofn.lpstrDefExt = WOrNull(defaultExt);
        ofn.Flags = DialogFlags(FOptions);

        const BOOL ok = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
        if (ok) {
            FFileName.assign(reinterpret_cast<const char16_t*>(file.data()));
            FFilterIndex = static_cast<int>(ofn.nFilterIndex);
            return true;
        }
        const DWORD error = ::CommDlgExtendedError();
        if (error == 0)
            return false; // cancelled
        // A remembered name the dialog cannot take: offer an empty one instead.
        if (attempt == 0 && (error == FNERR_INVALIDFILENAME || error == FNERR_BUFFERTOOSMALL) && !FFileName.empty())
            continue;
        throw Exception(u"Der Dateidialog kann nicht angezeigt werden (Fehler " +
                        std::u16string(reinterpret_cast<const char16_t*>(std::to_wstring(error).c_str())) + u")");
    }
    return false;
}

bool TOpenDialog::RunWithFolderButton()
{
    // The folder of the last choice, or the one set; the name of the file
    // last chosen is offered when the dialog opens where it was.
    TItemDialogRequest request;
    request.Owner = ::GetActiveWindow();
    request.Title = FTitle;
    request.Filter = FFilter;
    request.FilterIndex = FFilterIndex;
    request.FolderButton = FFolderButton;
    request.FileMustExist = (FOptions & ofFileMustExist) != 0;
    const size_t cut = FFileName.find_last_of(u"\\/");
    const std::u16string lastFolder = FFolderChosen || cut == std::u16string::npos ? FFileName : FFileName.substr(0, cut);
    request.Folder = FInitialDir.empty() ? lastFolder : FInitialDir;
    if (!FFolderChosen && cut != std::u16string::npos && FolderKey(lastFolder) == FolderKey(request.Folder))
        request.FileName = FFileName.substr(cut + 1);
    TItemDialogAnswer answer;
    if (!ShowItemDialog(request, answer))
        return false;
    FFileName = answer.Path;
    FFolderChosen = answer.Folder;
    FFilterIndex = answer.FilterIndex;
    // The next use opens where this one ended.
    FInitialDir.clear();
    return true;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
TSaveDialog::~TSaveDialog() = default;

bool TSaveDialog::Execute() { return Run(true); }

} // namespace zw
