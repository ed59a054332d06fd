/*
 * Owns a Win32 edit control: the constructor creates it, lays it on top and gives it the focus
 * with all text selected, Text reads it back, and the destructor destroys it, which Windows allows
 * only on the thread that created it.
 */
#include "app/LineEditor_win.h"

#include "base/Exception.h"

#include <algorithm>

namespace zw {

TLineEditor::TLineEditor(HWND parent, const RECT& area, HFONT font, std::u16string_view text)
{
    // A string_view need not end in a null character, which CreateWindowExW relies on; the copy
    // adds one.
    const std::u16string initial(text);
    FHandle = CreateWindowExW(0, L"EDIT", reinterpret_cast<const wchar_t*>(initial.c_str()),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), GetModuleHandleW(nullptr), nullptr);
    if (!FHandle)
        throw Exception(u"Das Eingabefeld lässt sich nicht anlegen.");
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // No length limit beyond the system's: a line may be long.
    SendMessageW(FHandle, EM_SETLIMITTEXT, 0, 0);
    // Above the lists it lies over.
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(FHandle);
    SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

TLineEditor::~TLineEditor()
{
    if (FHandle)
        DestroyWindow(FHandle);
}

std::u16string TLineEditor::Text() const
{
    const int length = GetWindowTextLengthW(FHandle);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(FHandle, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    // The length asked for beforehand may be larger than the real one, so the count copied
    // decides. This also drops the terminating null: "abc" is read into 4 characters and cut to 3.
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

} // namespace zw
