#pragma once
// --tab: the pairs handed to a window of this program already running on
// the same desktop, in the same session, for the same user, which opens
// them as tabs; with --wait the program ends once those tabs are closed,
// or the other program ended.

#include "app/HandOver.h"

#include <windows.h>

namespace zw {

// The window's mark among the windows of the desktop (a window property).
inline constexpr const wchar_t* kTabsWindowProperty = L"Zwilix.Tabs";
// WM_COPYDATA's dwData for a hand-over.
inline constexpr ULONG_PTR kHandOverData = 0x5A57'7442;

// Hands the pairs over and, with wait, waits. False when there is no such
// window or it did not take them: this program then opens its own.
bool HandOverTabs(std::vector<TCommandLine::TPair> pairs, bool wait);

// Set when its tab closes (the window's end closes them all).
class TClosedSignal {
public:
    explicit TClosedSignal(const std::u16string& eventName);
    ~TClosedSignal();
    TClosedSignal(const TClosedSignal&) = delete;
    TClosedSignal& operator=(const TClosedSignal&) = delete;

private:
    HANDLE FEvent = nullptr;
};

} // namespace zw
