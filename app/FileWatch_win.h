#pragma once
// Watching the folders of the compared files: the system tells of any change
// of a file's name, size or time in them, and the watch tells its owner on a
// thread of its own (the window posts itself a message from there). Which
// file changed, and whether it did, the owner finds out from the files'
// sizes and times: a folder's notice covers every file in it.

#include <windows.h>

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

private:
    void Run();

    std::function<void()> FChanged;
    HANDLE FStop = nullptr;
    std::vector<HANDLE> FNotices;
    std::thread FThread;  // last: started once everything it uses exists
};

// The folder a file name is in ("." for a bare name).
std::u16string FolderOf(const std::u16string& path);

} // namespace zw
