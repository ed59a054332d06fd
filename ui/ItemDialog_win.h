#pragma once
// The system's newer open dialog (the common item dialog) with one button of
// ours beside its own: that button chooses the folder the dialog shows, so
// that one dialog picks a file or a folder. Used by TOpenDialog.

#include <windows.h>

#include <string>

namespace zw {

struct TItemDialogRequest {
    HWND Owner = nullptr;
    std::u16string Title;     // empty: the system's
    std::u16string Filter;    // "Description|pattern|..."
    int FilterIndex = 1;      // 1-based
    std::u16string Folder;    // shown first; empty: the system's choice
    std::u16string FileName;  // offered in the name box
    std::u16string FolderButton;
    bool FileMustExist = false;
};

struct TItemDialogAnswer {
    std::u16string Path;  // the chosen file's or folder's full path
    bool Folder = false;  // chosen with the folder button
    int FilterIndex = 1;
};

// False when the user cancelled; throws when the dialog cannot be shown.
bool ShowItemDialog(const TItemDialogRequest& request, TItemDialogAnswer& answer);

} // namespace zw
