#include "view/EventManager_win.h"

#include "base/Exception.h"
#include "ui/Forms_win.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zw {

// One hook of a window. An entry whose owner is gone but which cannot be
// taken out (a procedure installed later calls through it) passes messages on.
struct THookEntry {
    TEventManager* Owner;
    WNDPROC OldWndProc;
};

namespace {

using Chain = std::vector<std::shared_ptr<THookEntry>>;

// Per window, the hooks of this kind, oldest first. All share one window
// procedure; a call through an older hook's procedure is told which entry it
// is meant for, the newest entry serves every other call.
thread_local std::unordered_map<HWND, Chain> tHooks;

struct NextEntry {
    HWND Wnd = nullptr;
    size_t Index = 0;
    bool Set = false;
};
thread_local NextEntry tNext;

} // namespace

TEventManager::TEventManager(HWND AHandle) : FHandle(AHandle)
{
    auto entry = std::make_shared<THookEntry>(THookEntry{this, nullptr});
    Chain& chain = tHooks[AHandle];
    chain.push_back(entry);
    LONG_PTR old = IsWindow(AHandle)
                       ? SetWindowLongPtrW(AHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TEventManager::WndProc))
                       : 0;
    if (!old) {
        chain.pop_back();
        if (chain.empty())
            tHooks.erase(AHandle);
        throw Exception(u"Die Fensterprozedur kann nicht ersetzt werden");
    }
    entry->OldWndProc = reinterpret_cast<WNDPROC>(old);
    FEntry = entry.get();
}

TEventManager::~TEventManager()
{
    if (!FEntry)
        return;
    FEntry->Owner = nullptr;
    auto it = tHooks.find(FHandle);
    if (it == tHooks.end())
        return;
    Chain& chain = it->second;
    size_t i = 0;
    while (i < chain.size() && chain[i].get() != FEntry)
        ++i;
    if (i == chain.size())
        return;
    auto ours = reinterpret_cast<LONG_PTR>(&TEventManager::WndProc);
    if (i + 1 == chain.size()) {
        if (GetWindowLongPtrW(FHandle, GWLP_WNDPROC) != ours)
            return; // a procedure installed later calls through this entry
        SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEntry->OldWndProc));
    } else {
        if (reinterpret_cast<LONG_PTR>(chain[i + 1]->OldWndProc) != ours)
            return;
        chain[i + 1]->OldWndProc = FEntry->OldWndProc;
    }
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
    if (chain.empty())
        tHooks.erase(it);
}

LRESULT CALLBACK TEventManager::WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto it = tHooks.find(wnd);
    if (it == tHooks.end() || it->second.empty())
        return DefWindowProcW(wnd, msg, wp, lp);
    const Chain& chain = it->second;
    size_t index = chain.size() - 1;
    if (tNext.Set && tNext.Wnd == wnd && tNext.Index < chain.size())
        index = tNext.Index;
    tNext.Set = false;
    bool outermost = index + 1 == chain.size();
    std::shared_ptr<THookEntry> entry = chain[index];
    if (index > 0)
        tNext = NextEntry{wnd, index - 1, true};

    TMessage m{msg, wp, lp, 0};
    m.Result = CallWindowProcW(entry->OldWndProc, wnd, msg, wp, lp);
    tNext.Set = false;

    if (TEventManager* owner = entry->Owner) {
        if (owner->OnMessage) {
            // The handler may free the hook it runs in.
            TMessageEvent handler = owner->OnMessage;
            RunHandler([&] { handler(owner, m); });
        }
    }

    if (msg == WM_NCDESTROY && outermost) {
        auto again = tHooks.find(wnd);
        if (again != tHooks.end()) {
            for (auto& e : again->second)
                if (e->Owner)
                    e->Owner->FEntry = nullptr;
            tHooks.erase(again);
        }
    }
    return m.Result;
}

} // namespace zw
