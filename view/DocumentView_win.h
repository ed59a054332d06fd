#pragma once
// A document the main window holds in a tab beside its comparisons of two
// files: a merge, a folder comparison. Each shows itself in controls of its
// own, children of the form over the area below the tab strip, and takes
// the keys the window does not; the window shows the active one, hides the
// others and asks each before it closes. Jobs of a view post their ends to
// its own controls, so no message names a view.

#include "base/Dpi.h"
#include "document/CompareDocument.h"
#include "look/Palette.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zw {

class TDocumentView;
class TWinControl;

// What the window offers the views it holds.
class TDocumentHost {
public:
    virtual ~TDocumentHost() = default;
    // The form: the parent of a view's controls.
    virtual TWinControl& Parent() = 0;
    // A new comparison tab on two files (a folder comparison's pair), with
    // the names to show for them (none: the files' own), made the active one.
    // A side marked read-only takes no change (a pair's absent side, read
    // from the null device, has no file a save could reach).
    virtual void OpenComparison(const std::u16string& left, const std::u16string& right,
                                const std::vector<std::u16string>& labels = {}, bool leftReadOnly = false,
                                bool rightReadOnly = false) = 0;
    // The view's tab text, caption or status changed: shown again.
    virtual void ViewChanged(TDocumentView& view) = 0;
    // A question to the user, as a comparison asks it.
    virtual TAnswer Ask(const TQuestion& question) = 0;
    // Said to screen readers without moving the focus, as the window says
    // its own news (the end of a step, a walk stopped).
    virtual void Say(const std::u16string& text) = 0;
    // The window's palette (light, dark, high contrast) and display scale.
    virtual const TPalette& Palette() const = 0;
    virtual TScale Scale() const = 0;
    // What the program returns when the window closes (the merge tool's
    // "resolved and saved": 0, else 1); 0 unless a view sets it.
    virtual void SetExitCode(int code) = 0;
};

class TDocumentView {
public:
    virtual ~TDocumentView() = default;
    // The tab's text (the names, "*" when changed) and its tooltip (the
    // full names); what the caption says after the program's name; what
    // the status bar's first panel says.
    virtual std::u16string TabText() const = 0;
    virtual std::u16string TabTip() const = 0;
    virtual std::u16string Caption() const = 0;
    virtual std::u16string StatusText() const = 0;
    // Where its controls go, in the form's client coordinates.
    virtual void SetBounds(const RECT& area) = 0;
    // Shown as the active tab (its controls visible), or hidden.
    virtual void Show(bool shown) = 0;
    // The focus to its main control.
    virtual void Focus() = 0;
    // A key the window did not take (its own: Ctrl+T, Ctrl+W, Ctrl+Tab...),
    // with the modifiers held (Ctrl 1, Shift 2, Alt 4, as the command table);
    // true when the view took it.
    virtual bool Key(WORD key, std::uint8_t mods) = 0;
    // Before the tab or the window closes: asks about unsaved work; false
    // when the user cancelled (the tab stays).
    virtual bool MayClose() = 0;
    // Whether it holds changes not saved (the tab's "*").
    virtual bool Modified() const = 0;
    // The window's palette or scale changed.
    virtual void PaletteChanged() = 0;
    virtual void ScaleChanged() = 0;
};

} // namespace zw
