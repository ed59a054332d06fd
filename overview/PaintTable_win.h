#pragma once
// A blank windowed surface that leaves its drawing to OnPaint. It never
// erases its background, asks for the arrow keys, and holds the mouse while
// a button is down so that drags and releases outside it still arrive.

#include "ui/Controls_win.h"

namespace zw {

class TPaintTable : public TCustomControl {
public:
    explicit TPaintTable(TComponent* AOwner);

    TNotifyEvent OnPaint;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

} // namespace zw
