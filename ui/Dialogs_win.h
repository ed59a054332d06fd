#pragma once
// The system's open and save dialogs. The file name and the folder persist
// in the object from one Execute to the next.

#include "base/Component.h"
#include "ui/Dialogs.h"

#include <string>

namespace zw {

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    // "Description|pattern|Description|pattern".
    const std::u16string& Filter() const { return FFilter; }
    void SetFilter(std::u16string v) { FFilter = std::move(v); }
    // 1-based index of the filter shown first.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int v) { FFilterIndex = v; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions v) { FOptions = v; }
    const std::u16string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(std::u16string v) { FInitialDir = std::move(v); }
    // Offered when the dialog opens; the chosen file's full path after a confirmed Execute.
    const std::u16string& FileName() const { return FFileName; }
    void SetFileName(std::u16string v) { FFileName = std::move(v); }
    // Empty: the system's standard title.
    const std::u16string& Title() const { return FTitle; }
    void SetTitle(std::u16string v) { FTitle = std::move(v); }
    // Appended to a typed name without extension; empty: none.
    const std::u16string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(std::u16string v) { FDefaultExt = std::move(v); }
    // The caption of a button in the open dialog that chooses the folder the
    // dialog shows instead of a file; empty: files only.
    const std::u16string& FolderButton() const { return FFolderButton; }
    void SetFolderButton(std::u16string v) { FFolderButton = std::move(v); }
    // After a confirmed Execute: FileName names a folder chosen so.
    bool FolderChosen() const { return FFolderChosen; }

    // Shows the dialog modally over the active window; true when the user
    // confirmed a file, false when cancelled (nothing changes then).
    virtual bool Execute();

protected:
    bool Run(bool save);

private:
    bool RunWithFolderButton();

    std::u16string FFilter;
    int FFilterIndex = 1;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
    std::u16string FInitialDir;
    std::u16string FFileName;
    std::u16string FTitle;
    std::u16string FDefaultExt;
    std::u16string FFolderButton;
    bool FFolderChosen = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner);
    ~TSaveDialog() override;
    bool Execute() override;
};

} // namespace zw
