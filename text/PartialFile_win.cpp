#include "PartialFile_win.h"

#include "PartialName.h"
#include "base/Decimal.h"
#include "base/WinString_win.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zw {

namespace {

// The temporaries in flight. The console control handler runs on a thread
// of its own: the lock makes it see each temporary either before its write
// began or after its rename, never half way.
std::mutex gLock;
std::vector<TPartialFile*> gInFlight;

BOOL WINAPI RemovePartials(DWORD)
{
    // Every event it is called for ends the process unless a handler of the
    // program's keeps it alive; the next one in line, at the latest the
    // system's, decides.
    const std::lock_guard<std::mutex> lock(gLock);
    for (TPartialFile* file : gInFlight)
        file->DeleteOnClose();
    return FALSE;
}

void InstallHandlerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { SetConsoleCtrlHandler(RemovePartials, TRUE); });
}

size_t NameStart(const std::u16string& path)
{
    const size_t sep = path.find_last_of(u"\\/:");
    return sep == std::u16string::npos ? 0 : sep + 1;
}

bool ProcessRuns(unsigned long id)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
    // One that has ended but whose handle someone holds is signalled.
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

} // namespace

TPartialFile::TPartialFile(const std::u16string& target)
{
    InstallHandlerOnce();
    static std::atomic<unsigned> counter{0};
    const size_t at = NameStart(target);
    const std::u16string prefix = target.substr(0, at) + PartialPrefix<char16_t>(std::u16string_view(target).substr(at)) +
                                  Decimal(GetCurrentProcessId()) + u"-";
    const std::lock_guard<std::mutex> lock(gLock);
    for (int attempt = 0; attempt < 100 && !FHandle; ++attempt) {
        FName = prefix + Decimal(counter++);
        const HANDLE h = CreateFileW(W(FName), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            FHandle = h;
            break;
        }
        FError = GetLastError();
        if (FError != ERROR_FILE_EXISTS && FError != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!FHandle)
        return;
    FError = 0;
    gInFlight.push_back(this);
}

TPartialFile::~TPartialFile()
{
    if (FError != 0)
        return;
    const std::lock_guard<std::mutex> lock(gLock);
    gInFlight.erase(std::remove(gInFlight.begin(), gInFlight.end(), this), gInFlight.end());
    if (FHandle)
        CloseHandle(FHandle);
    if (!FDone)
        DeleteFileW(W(FName));
}

void TPartialFile::DeleteOnClose()
{
    FILE_DISPOSITION_INFO remove{TRUE};
    if (FHandle)
        SetFileInformationByHandle(FHandle, FileDispositionInfo, &remove, sizeof remove);
}

DWORD TPartialFile::Flush() { return FlushFileBuffers(FHandle) ? 0 : GetLastError(); }

DWORD TPartialFile::Replace(const std::u16string& target)
{
    const std::lock_guard<std::mutex> lock(gLock);
    CloseHandle(FHandle);
    FHandle = nullptr;
    if (!MoveFileExW(W(FName), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    FDone = true;
    gInFlight.erase(std::remove(gInFlight.begin(), gInFlight.end(), this), gInFlight.end());
    return 0;
}

void RemoveLeftovers(const std::u16string& target)
{
    const size_t at = NameStart(target);
    const std::u16string folder = target.substr(0, at);
    const std::u16string prefix = PartialPrefix<char16_t>(std::u16string_view(target).substr(at));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(W(folder + prefix + u"*"), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string_view name(reinterpret_cast<const char16_t*>(found.cFileName));
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !name.starts_with(prefix))
            continue;
        const unsigned long owner = PartialOwner(name.substr(prefix.size()));
        // One still open (a write going on) cannot be deleted: it stays.
        if (owner != 0 && !ProcessRuns(owner))
            DeleteFileW(W(folder + std::u16string(name)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace zw
