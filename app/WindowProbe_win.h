#pragma once
// The main window as code outside app/ may drive it, such as a benchmark
// that times the real window: opened in this process on the program's
// arguments, with the windows a user's actions reach and what its lists
// have made. The form itself stays app/'s own.

#include "view/DocumentView_win.h"

#include <windows.h>

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

namespace zw {

class TMainForm;

class TMainWindowProbe {
public:
    // args: as the program's command line gives them (two names compare at
    // once); iniName: where the window keeps its settings.
    TMainWindowProbe(const std::vector<std::u16string>& args, const std::u16string& iniName);
    ~TMainWindowProbe();
    TMainWindowProbe(const TMainWindowProbe&) = delete;
    TMainWindowProbe& operator=(const TMainWindowProbe&) = delete;

    void Show();
    HWND Form() const;
    HWND LeftList() const;
    HWND Overview() const;

    int Rows() const;  // in each list
    int ListHeight() const;
    int RowHeight() const;
    int OverviewHeight() const;
    // Rows both lists' providers have made and the painter has painted so
    // far.
    std::uint64_t RowsMade() const;
    // The steps of changing the files, as their keys take them: Alt+Right
    // on the current difference, Ctrl+Z, Ctrl+Y.
    void CopyToRight();
    void Undo();
    void Redo();
    // Matching again as the user asks for it: one of the match switches
    // (0 to Switches() - 1) toggled, and F5; each returns once the new rows
    // are shown.
    static int Switches();
    void ToggleSwitch(int which);
    void CompareAgain();
    // Another pair as a new tab, compared before this returns; the next tab
    // (Ctrl+Tab); how many there are; the rows the painter has painted.
    void OpenPair(const std::u16string& left, const std::u16string& right);
    void NextTab();
    size_t Tabs() const;
    std::uint64_t RowsPainted() const;
    // The window as the host of another document's view, and such a view
    // opened as its tab.
    TDocumentHost& Host();
    void OpenView(std::unique_ptr<TDocumentView> view);

private:
    std::unique_ptr<TMainForm> FForm;
};

} // namespace zw
