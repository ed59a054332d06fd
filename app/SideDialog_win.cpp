/*
 * Runs a modal box from a template in memory. AskWithSide passes the question's address as the
 * start parameter, and the procedure keeps it in DWLP_USER to find it again on OK. The call
 * returns only once the box has closed, so the pointer stays valid.
 */
#include "app/SideDialog_win.h"

namespace zw {

namespace {

INT_PTR CALLBACK SideDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        auto* q = reinterpret_cast<TSideQuestion*>(lp);
        const HWND value = GetDlgItem(dialog, kSideDialogValue);
        if (q->Init)
            q->Init(value);
        CheckRadioButton(dialog, kSideDialogLeft, kSideDialogRight,
                         q->Side == TSide::Left ? kSideDialogLeft : kSideDialogRight);
        SetFocus(value);
        return FALSE;  // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            auto* q = reinterpret_cast<TSideQuestion*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const HWND value = GetDlgItem(dialog, kSideDialogValue);
            // Runs before Side is written, so a refused value leaves the side unchanged. Unlike
            // Init, Take must be set.
            if (!q->Take(value)) {
                MessageBeep(MB_OK);
                SetFocus(value);
                return TRUE;
            }
            q->Side = IsDlgButtonChecked(dialog, kSideDialogRight) == BST_CHECKED ? TSide::Right : TSide::Left;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default: break;
    }
    return FALSE;
}

} // namespace

bool AskWithSide(HWND owner, const TDialogTemplate& box, TSideQuestion& question)
{
    // Cancel gives IDCANCEL, a box that failed to open 0 or -1; none equals IDOK, so each returns
    // false.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), owner, SideDialogProc,
                                   reinterpret_cast<LPARAM>(&question)) == IDOK;
}

} // namespace zw
