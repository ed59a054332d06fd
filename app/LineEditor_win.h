#pragma once
// A one-line edit box laid over a row of a list, for changing that row's
// line in place. It only holds the text: the window decides what Enter, Esc
// and leaving the box mean (its keys reach the window's shortcut handler
// first, and the box tells its parent when it loses the focus).

#include <windows.h>

#include <string>
#include <string_view>

namespace zw {

class TLineEditor {
public:
    // parent: the window the box is a child of (it gets the box's
    // notifications); area: where it lies, in the parent's client
    // coordinates; font: the list's, which outlives the box.
    TLineEditor(HWND parent, const RECT& area, HFONT font, std::u16string_view text);
    ~TLineEditor();
    TLineEditor(const TLineEditor&) = delete;
    TLineEditor& operator=(const TLineEditor&) = delete;

    HWND Handle() const { return FHandle; }
    std::u16string Text() const;
    // The identifier its notifications (WM_COMMAND) carry.
    static constexpr int kId = 0x5A45;

private:
    HWND FHandle = nullptr;
};

} // namespace zw
