#pragma once
// A blank windowed surface that leaves its drawing to OnPaint. It never
// erases its background, asks for the arrow keys, and holds the mouse while
// a button is down so that drags and releases outside it still arrive.

#include "ui/Controls_win.h"

#include <functional>

namespace zw {

class TPaintTable : public TCustomControl {
public:
    explicit TPaintTable(TComponent* AOwner);

    TNotifyEvent OnPaint;
    // The answer to WM_GETOBJECT (what the surface shows, for screen
    // readers); unassigned or 0: the system's own.
    std::function<LRESULT(WPARAM wParam, LPARAM lParam)> OnGetObject;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

} // namespace zw
