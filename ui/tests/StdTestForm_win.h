/*
 * Sets up the common controls and a form of the given client size, then lets a test add controls
 * to it, read a window's text back and drain the message queue.
 */
#pragma once
// A hidden form to put controls on in tests, and small probes of the
// windows they make.

#include "ui/Forms_win.h"

#include <commctrl.h>

#include <string>

namespace zw::test {

class TTestForm {
public:
    TTestForm(int clientWidth = 400, int clientHeight = 300)
    {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&icc);
        Form.SetClientWidth(clientWidth);
        Form.SetClientHeight(clientHeight);
        Form.Handle();
    }
    template <class T>
    T* Add(int left, int top, int width, int height)
    {
        T* c = TComponent::Create<T>(&Form);
        c->SetBounds(left, top, width, height);
        c->SetParent(&Form);
        return c;
    }
    TForm Form{nullptr};
};

inline std::u16string WindowText(HWND wnd)
{
    // Room for 1023 characters and the terminator; GetWindowTextW cuts longer text there.
    wchar_t buf[1024] = {};
    int n = ::GetWindowTextW(wnd, buf, 1024);
    return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n));
}

inline void Pump()
{
    MSG msg;
    // Returns as soon as the queue is empty, so it does not wait for later messages.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace zw::test
