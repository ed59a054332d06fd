#pragma once
// A document's question as a message box of the window: its kind gives the
// buttons, its tone the icon.

#include "document/CompareDocument.h"

#include <windows.h>

namespace zw {

TAnswer AskInMessageBox(HWND owner, const TQuestion& question);

} // namespace zw
