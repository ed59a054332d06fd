/*
 * Shows a TQuestion through one blocking MessageBoxW call and turns the button pressed into a
 * TAnswer.
 */
#include "view/AskBox_win.h"

namespace zw {

TAnswer AskInMessageBox(HWND owner, const TQuestion& question)
{
    UINT flags = 0;
    switch (question.Kind) {
    case TQuestion::Tell: flags = MB_OK; break;
    case TQuestion::YesNo: flags = MB_YESNO; break;
    case TQuestion::OkCancel: flags = MB_OKCANCEL; break;
    case TQuestion::YesNoCancel: flags = MB_YESNOCANCEL; break;
    }
    switch (question.Tone) {
    case TQuestion::Ask: flags |= MB_ICONQUESTION; break;
    case TQuestion::Warning: flags |= MB_ICONWARNING; break;
    case TQuestion::Error: flags |= MB_ICONERROR; break;
    }
    switch (MessageBoxW(owner, reinterpret_cast<const wchar_t*>(question.Text.c_str()), L"Zwilix", flags)) {
    case IDYES: return TAnswer::Yes;
    case IDNO: return TAnswer::No;
    case IDOK: return TAnswer::Ok;
    // Takes IDCANCEL, which Escape gives too when there is a Cancel button, and the 0 of a box
    // that could not be shown.
    default: return TAnswer::Cancel;
    }
}

} // namespace zw
