/*
 * Finds a window of another process in the same session and for the same user, sends it the pairs
 * as one WM_COPYDATA text and, when asked, waits for their tabs to close. HandOverTabs is the
 * sending side: Consider picks the window, FullPath makes the names absolute, and a named event
 * for each pair is created before the text goes out. TClosedSignal is the other end, which opens
 * such an event by name and sets it when destroyed.
 */
#include "app/HandOver_win.h"

#include <algorithm>
#include <memory>
#include <string>

namespace zw {

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::u16string FullPath(const std::u16string& name)
{
    if (name.empty())
        return name;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // On success n is the length without the ending zero; when the buffer is too small it is
        // the size needed with the zero, so the next round has room.
        const DWORD n = GetFullPathNameW(W(name), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return name;
        if (n < full.size()) {
            full.resize(n);
            return std::u16string(full.begin(), full.end());
        }
        full.resize(n);
    }
}

// The user a process runs as, as a SID's bytes; empty when it cannot be read.
std::string UserOf(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // This call has no buffer and only asks for the size needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    std::string sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        if (IsValidSid(user))
            sid.assign(static_cast<const char*>(user), GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

struct TSearch {
    DWORD Session = 0;
    std::string User;
    HWND Found = nullptr;
};

// TRUE goes on to the next window, FALSE stops at the first match.
BOOL CALLBACK Consider(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<TSearch*>(data);
    wchar_t name[16] = {};
    if (!GetPropW(window, kTabsWindowProperty) || !GetClassNameW(window, name, 16) ||
        std::wstring_view(name) != L"ZwForm")
        return TRUE;
    DWORD pid = 0, session = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() || !ProcessIdToSessionId(pid, &session) || session != search.Session)
        return TRUE;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return TRUE;
    const bool sameUser = UserOf(process) == search.User;
    CloseHandle(process);
    if (!sameUser)
        return TRUE;
    search.Found = window;
    return FALSE;
}

struct THandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

} // namespace

bool HandOverTabs(std::vector<TCommandLine::TPair> pairs, bool wait)
{
    TSearch search;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &search.Session))
        return false;
    search.User = UserOf(GetCurrentProcess());
    // The windows of this thread's desktop only.
    EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), Consider, reinterpret_cast<LPARAM>(&search));
    if (!search.Found)
        return false;

    THandOver handOver;
    // The window resolves nothing against its own working folder.
    for (TCommandLine::TPair& pair : pairs)
        handOver.Pairs.push_back({FullPath(pair.Left), FullPath(pair.Right), std::move(pair.Labels)});
    std::vector<THandle> events;
    if (wait) {
        // Names of this start alone: its process and the moment.
        const std::string base =
            "Local\\Zwilix.TabClosed." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(GetTickCount64());
        for (size_t i = 0; i < handOver.Pairs.size(); ++i) {
            const std::string n = base + "." + std::to_string(i);
            std::u16string name(n.begin(), n.end());
            // Manual reset and not set at first, so a tab closed before the wait below starts
            // still counts. It must exist before the text is sent, since TClosedSignal opens
            // events but creates none.
            HANDLE event = CreateEventW(nullptr, TRUE, FALSE, W(name));
            if (!event)
                return false;
            events.emplace_back(event);
            handOver.ClosedEvents.push_back(std::move(name));
        }
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(search.Found, &pid);
    // It may come to the front: the user asked for its tab.
    AllowSetForegroundWindow(pid);
    // May be null; then only the events are waited for.
    const THandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    const std::u16string text = EncodeHandOver(handOver);
    COPYDATASTRUCT data{kHandOverData, static_cast<DWORD>(text.size() * sizeof(char16_t)),
                        const_cast<char16_t*>(text.data())};
    DWORD_PTR taken = 0;
    // Sent, not posted, as the data must stay in place until the window has handled it. After ten
    // seconds without an answer the pairs count as not taken.
    if (!SendMessageTimeoutW(search.Found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, 10000, &taken) ||
        taken != TRUE)
        return false;
    // Until every tab is closed, or the window's program is gone.
    while (!events.empty()) {
        std::vector<HANDLE> waits;
        for (const THandle& event : events)
            waits.push_back(event.get());
        if (process)
            waits.push_back(process.get());
        // The process comes after the events: with 2 events left, 0 and 1 are tabs and 2 is the
        // process's end. A failed wait gives a value above these and ends the loop too.
        const DWORD got = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
        if (got >= WAIT_OBJECT_0 + waits.size() || (process && got == WAIT_OBJECT_0 + events.size()))
            break;
        // Erasing closes the handle and keeps the positions in step with waits, which is built
        // anew each round. Left in, a set event would end the next wait at once.
        events.erase(events.begin() + (got - WAIT_OBJECT_0));
    }
    return true;
}

TClosedSignal::TClosedSignal(const std::u16string& eventName)
    : FEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, W(eventName)))
{
}

TClosedSignal::~TClosedSignal()
{
    // Null when the event could not be opened; then there is nothing to set.
    if (FEvent) {
        SetEvent(FEvent);
        CloseHandle(FEvent);
    }
}

} // namespace zw
