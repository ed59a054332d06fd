/*
 * Runs the shell's common item dialog modally and turns its outcome into a path and a flag for
 * file or folder. ShowItemDialog sets the dialog up from the request, registers a TDialogEvents
 * object around Show, then takes the answer either from the path that object stored on a button
 * click or from the dialog's own result. Steps passed through Check throw with the step's name;
 * title, start folder, file name and filters are applied without it, so their failure does not
 * stop the dialog.
 */
#include "ui/ItemDialog_win.h"

#include "base/Exception.h"
#include "ui/Accessible_win.h"

#include <shobjidl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zw {

namespace {

// Gives back the one reference the creating call handed out; unique_ptr skips the deleter for
// null, so p needs no test.
struct TRelease {
    void operator()(IUnknown* p) const { p->Release(); }
};
template <class T>
using TOwned = std::unique_ptr<T, TRelease>;

// Both character types are 16 bits wide on Windows. The pointer is good only while s lives
// unchanged.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The shell item's file system path; empty for a place that has none (the
// computer, the network).
std::u16string PathOf(IShellItem* item)
{
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return {};
    // The shell allocated path, so the text is copied first and the buffer then freed with
    // CoTaskMemFree.
    std::u16string text(reinterpret_cast<const char16_t*>(path));
    CoTaskMemFree(path);
    return text;
}

constexpr DWORD kFolderButtonId = 1;
// What Show returns when our button ended the dialog.
constexpr HRESULT kFolderChosen = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// Told of the dialog's events; takes the folder button's click. Lives on
// the stack for the dialog's time: the dialog lets go of it on Unadvise.
class TDialogEvents final : public IFileDialogEvents, public IFileDialogControlEvents {
public:
    explicit TDialogEvents(IFileDialog& dialog) : FDialog(dialog) {}
    TDialogEvents(const TDialogEvents&) = delete;
    TDialogEvents& operator=(const TDialogEvents&) = delete;

    const std::u16string& Chosen() const { return FChosen; }

    // Both bases derive from IUnknown, so a cast straight to it would be ambiguous, and COM wants
    // the same pointer for each IUnknown query; the IFileDialogEvents side stands for it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IFileDialogEvents)
            *out = static_cast<IFileDialogEvents*>(this);
        else if (iid == IID_IFileDialogControlEvents)
            *out = static_cast<IFileDialogControlEvents*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&FRefs)); }
    // Counts but never deletes, since the object is on ShowItemDialog's stack and not on the heap.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&FRefs)); }

    // FChosen is filled before Close, because ShowItemDialog tells this ending from a plain cancel
    // by it. When no path comes back the dialog stays open and the user can go elsewhere.
    HRESULT STDMETHODCALLTYPE OnButtonClicked(IFileDialogCustomize*, DWORD id) override
    {
        if (id != kFolderButtonId)
            return S_OK;
        IShellItem* raw = nullptr;
        if (SUCCEEDED(FDialog.GetFolder(&raw)) && raw) {
            const TOwned<IShellItem> folder(raw);
            FChosen = PathOf(folder.get());
        }
        // A place without a path (the computer) is no folder to compare.
        if (FChosen.empty())
            MessageBeep(MB_ICONWARNING);
        else
            FDialog.Close(kFolderChosen);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnItemSelected(IFileDialogCustomize*, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnCheckButtonToggled(IFileDialogCustomize*, DWORD, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnControlActivating(IFileDialogCustomize*, DWORD) override { return S_OK; }

private:
    LONG FRefs = 1;
    IFileDialog& FDialog;
    std::u16string FChosen;
};

[[noreturn]] void Fail(const char16_t* step, HRESULT hr)
{
    // Eight hex digits and the terminator need 9 of the 16 places; E_FAIL gives 80004005.
    wchar_t code[16];
    wsprintfW(code, L"%08lX", static_cast<unsigned long>(hr));
    throw Exception(u"Der Dateidialog kann nicht angezeigt werden (" + std::u16string(step) + u", 0x" +
                    std::u16string(reinterpret_cast<const char16_t*>(code)) + u")");
}

void Check(HRESULT hr, const char16_t* step)
{
    if (FAILED(hr))
        Fail(step, hr);
}

} // namespace

bool ShowItemDialog(const TItemDialogRequest& request, TItemDialogAnswer& answer)
{
    // Declared first and so destroyed last: the owners below release their interfaces before it
    // goes.
    const TComApartment com;
    IFileOpenDialog* raw = nullptr;
    Check(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                           reinterpret_cast<void**>(&raw)),
          u"CoCreateInstance");
    const TOwned<IFileOpenDialog> dialog(raw);

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // The process's current folder stays where it was: names typed in the
    // boxes are relative to it.
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST;
    if (request.FileMustExist)
        options |= FOS_FILEMUSTEXIST;
    Check(dialog->SetOptions(options), u"SetOptions");

    // The filter's pairs, kept alive until the dialog has copied them.
    std::vector<std::u16string> texts;
    // Splits at each bar. "Text|*.txt" has 10 characters: the bar at 4 gives "Text" and pos 5,
    // then no bar is found, so the end gives "*.txt" and pos 11 ends the loop. An empty filter
    // would pass the pos test once, hence the second condition.
    for (size_t pos = 0; pos <= request.Filter.size() && !request.Filter.empty();) {
        size_t bar = request.Filter.find(u'|', pos);
        if (bar == std::u16string::npos)
            bar = request.Filter.size();
        texts.push_back(request.Filter.substr(pos, bar - pos));
        pos = bar + 1;
    }
    std::vector<COMDLG_FILTERSPEC> specs;
    // Runs after texts is complete, as a growing vector moves its strings and would leave the
    // pointers in specs stale. An unpaired last text is dropped.
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        specs.push_back({W(texts[i]), W(texts[i + 1])});
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        // File types count from 1, so a request of 0 or less picks the first.
        dialog->SetFileTypeIndex(static_cast<UINT>(std::max(request.FilterIndex, 1)));
    }
    if (!request.Title.empty())
        dialog->SetTitle(W(request.Title));
    if (!request.Folder.empty()) {
        IShellItem* folder = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(W(request.Folder), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder))) &&
            folder) {
            dialog->SetFolder(folder);
            folder->Release();
        }
    }
    if (!request.FileName.empty())
        dialog->SetFileName(W(request.FileName));

    IFileDialogCustomize* customize = nullptr;
    Check(dialog->QueryInterface(IID_IFileDialogCustomize, reinterpret_cast<void**>(&customize)),
          u"IFileDialogCustomize");
    const TOwned<IFileDialogCustomize> owned(customize);
    Check(customize->AddPushButton(kFolderButtonId, W(request.FolderButton)), u"AddPushButton");

    TDialogEvents events(*dialog);
    DWORD cookie = 0;
    Check(dialog->Advise(&events, &cookie), u"Advise");
    const HRESULT shown = dialog->Show(request.Owner);
    dialog->Unadvise(cookie);

    // kFolderChosen has the same value as the user's cancel, so the code alone decides nothing: a
    // stored path means the folder button, an empty one falls through to the cancel below.
    // answer.FilterIndex stays untouched here.
    if (!events.Chosen().empty() && shown == kFolderChosen) {
        answer.Path = events.Chosen();
        answer.Folder = true;
        return true;
    }
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return false;
    Check(shown, u"Show");
    IShellItem* result = nullptr;
    Check(dialog->GetResult(&result), u"GetResult");
    const TOwned<IShellItem> item(result);
    answer.Path = PathOf(item.get());
    answer.Folder = false;
    UINT index = 1;
    if (SUCCEEDED(dialog->GetFileTypeIndex(&index)))
        answer.FilterIndex = static_cast<int>(index);
    // An item without a file system path counts as nothing chosen, though answer has been written
    // by then.
    return !answer.Path.empty();
}

} // namespace zw
