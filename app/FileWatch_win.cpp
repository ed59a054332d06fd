/*
 * Waits for change notices on a set of folders in a thread of its own and calls the owner's
 * function for each one, until the stop event ends the thread. The constructor opens the notices
 * before it starts the thread, and the destructor stops and joins the thread before it closes the
 * handles it waits on. FolderOf stands apart and cuts a path down to its folder.
 */
#include "app/FileWatch_win.h"

#include "base/WinString_win.h"

namespace zw {

TFileWatch::TFileWatch(const std::vector<std::u16string>& folders, std::function<void()> changed)
    : FFolders(folders), FChanged(std::move(changed)), FStop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    for (const std::u16string& folder : folders) {
        const HANDLE h = FindFirstChangeNotificationW(
            W(folder), FALSE,
            FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
        // A folder that cannot be watched is left out; if none remains, no thread starts and
        // Watches() answers false.
        if (h != INVALID_HANDLE_VALUE)
            FNotices.push_back(h);
    }
    if (FStop && !FNotices.empty())
        FThread = std::thread([this] { Run(); });
}

TFileWatch::~TFileWatch()
{
    if (FStop)
        SetEvent(FStop);
    if (FThread.joinable())
        FThread.join();
    for (HANDLE h : FNotices)
        FindCloseChangeNotification(h);
    if (FStop)
        CloseHandle(FStop);
}

void TFileWatch::Run()
{
    // The stop event comes first because the wait reports the lowest signalled index, so stopping
    // wins over notices that are also due.
    std::vector<HANDLE> handles{FStop};
    handles.insert(handles.end(), FNotices.begin(), FNotices.end());
    for (;;) {
        const DWORD r = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
        if (r == WAIT_OBJECT_0 || r < WAIT_OBJECT_0 || r >= WAIT_OBJECT_0 + handles.size())
            break;
        FChanged();
        // A notice has to be armed again after each report; if that fails, the thread ends and
        // FEnded makes Watches() answer false.
        if (!FindNextChangeNotification(handles[r - WAIT_OBJECT_0]))
            break;
    }
    FEnded = true;
}

std::u16string FolderOf(const std::u16string& path)
{
    const size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) {
        // "C:name" is in the drive's current folder.
        return path.size() >= 2 && path[1] == u':' ? path.substr(0, 2) : u".";
    }
    // "C:\name" and "\name": the root keeps its backslash.
    if (cut == 0 || (cut == 2 && path[1] == u':'))
        return path.substr(0, cut + 1);
    return path.substr(0, cut);
}

} // namespace zw
