#pragma once
// Watching the folders of the compared files: the system tells of any change
// of a file's name, size or time in them, and the watch tells its owner on a
// thread of its own (the window posts itself a message from there). Which
// file changed, and whether it did, the owner finds out from the files'
// sizes and times: a folder's notice covers every file in it.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zw {

class TFileWatch {
public:
    TFileWatch(const std::vector<std::u16string>& folders, std::function<void()> changed);
    ~TFileWatch();
    TFileWatch(const TFileWatch&) = delete;
    TFileWatch& operator=(const TFileWatch&) = delete;

    // Whether it still watches exactly these folders: a comparison made
    // again of the same files keeps its watch instead of stopping a thread
    // and starting another.
    bool Watches(const std::vector<std::u16string>& folders) const
    {
        return folders == FFolders && FThread.joinable() && !FEnded;
    }

private:
    void Run();

    std::vector<std::u16string> FFolders;
    std::function<void()> FChanged;
    std::atomic<bool> FEnded{false};
    HANDLE FStop = nullptr;
    std::vector<HANDLE> FNotices;
    std::thread FThread;  // last: started once everything it uses exists
};

// The folder a file name is in ("." for a bare name).
std::u16string FolderOf(const std::u16string& path);

} // namespace zw
