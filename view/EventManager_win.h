#pragma once
// A hook on one window's window procedure: every message the window receives
// runs through the procedure that was installed before, and then is reported,
// as a copy, to OnMessage. Destroying the hook gives the window back its
// previous procedure. A hook stops reporting when its window is destroyed; a
// window that is recreated is not hooked again.

#include "ui/Controls_win.h"

#include <windows.h>

#include <functional>

namespace zw {

using TMessageEvent = std::function<void(TObject* Sender, TMessage Msg)>;

struct THookEntry;

class TEventManager : public TObject {
public:
    explicit TEventManager(HWND AHandle);
    ~TEventManager() override;

    HWND Handle() const { return FHandle; }
    // Whether the window is still hooked (false once it was destroyed).
    bool Hooked() const { return FEntry != nullptr; }

    TMessageEvent OnMessage;

private:
    friend struct THookEntry;
    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND FHandle;
    // This object's place in the window's chain of hooks (owned by the chain).
    THookEntry* FEntry = nullptr;
};

} // namespace zw
