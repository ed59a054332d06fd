#pragma once
// Top-level windows and the application object: the message loop and the
// top-level error handling that shows an error's text and lets the program go on.

#include "ui/Controls_win.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zw {

enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter };

// A top-level window. It owns its components (the TComponent ownership).
//
// OnCreate runs once, from DoCreate: the application runs it before it shows
// the form, and a program may call it earlier. OnDestroy runs when the window
// is destroyed; a derived form whose OnDestroy handler uses members of its own
// calls DestroyHandle() at the start of its destructor.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::u16string& Caption() const { return CaptionText(); }
    void SetCaption(std::u16string v) { SetCaptionText(std::move(v)); }

    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }

    // Shows the window (running DoCreate first if it has not run).
    void Show();
    // Asks the window to close (WM_CLOSE): the main form ends the message
    // loop and keeps its window; other forms are hidden.
    void Close();
    // Runs the components' Loaded, then OnCreate; only the first call acts.
    // An error in OnCreate goes to the application's error handling.
    void DoCreate();
    bool Created() const { return FCreated; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnClose;
    // A key pressed anywhere in the form, before the focused control sees
    // it: a handler that sets Key to 0 takes the key for itself.
    TKeyEvent OnShortCut;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void VisibleChanged() override;

private:
    TPosition FPosition = TPosition::poDefaultPosOnly;
    HWND FFocusedChild = nullptr;
    bool FCreated = false;
    bool FDestroyFired = false;
    int FClientWidth = 0;
    int FClientHeight = 0;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Registers the common control classes.
    void Initialize();
    bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
    void SetMainFormOnTaskbar(bool v) { FMainFormOnTaskbar = v; }
    const std::u16string& Title() const { return FTitle; }
    void SetTitle(std::u16string v) { FTitle = std::move(v); }
    // The icon of every form's window (a shared resource icon, not owned).
    HICON Icon() const { return FIcon; }
    void SetIcon(HICON icon) { FIcon = icon; }

    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* form) { FMainForm = form; }

    // Makes form the main form, shows it and runs the message loop until
    // Terminate (closing the main form terminates).
    void Run(TForm& main);
    // Handles every pending message, then returns.
    void ProcessMessages();
    // Handles one message if one is pending; false if none was.
    bool HandleMessage();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Clears the terminated state (for a program that runs the loop again).
    void ResetTerminated() { FTerminated = false; }

    // Shows the error's text (ExceptionText) in a message box with the
    // title, or hands it to OnException when that is assigned.
    void HandleException(const std::exception& E);
    // For errors that are not std::exception.
    void HandleUnknownException();

    TExceptionEvent OnException;

    // A modeless dialog box (a find box) gets its keys as a dialog does:
    // Tab between its items, Enter for its default button, Esc to close.
    void AddModelessDialog(HWND dialog);
    void RemoveModelessDialog(HWND dialog);

private:
    void ProcessMessage(MSG& msg);
    // Tab moves the focus to the next tab stop unless the control wants it.
    bool IsDialogKey(const MSG& msg);
    // The form's OnShortCut took the key.
    bool IsShortCut(const MSG& msg);
    TForm* FMainForm = nullptr;
    HICON FIcon = nullptr;
    std::u16string FTitle;
    bool FMainFormOnTaskbar = false;
    bool FTerminated = false;
    std::vector<HWND> FDialogs;
};

TApplication& Application();

// Runs an event handler or a message's handling. An error that escapes it
// goes to the application's error handling (a message box) and the program
// goes on: a failed handler must not unwind through the system's code that
// called the window procedure. Returns whether the handler finished.
template <class F>
bool RunHandler(F&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        Application().HandleException(e);
    } catch (...) {
        Application().HandleUnknownException();
    }
    return false;
}

} // namespace zw
