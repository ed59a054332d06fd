#include "PartialFile_posix.h"

#include "PartialName.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zw {

namespace {

// The temporaries in flight, where a signal handler can reach them: fixed
// slots, no allocation, a name complete before its slot reads as live.
constexpr int kSlots = 16;
enum : int { kFree, kFilling, kLive };
struct TSlot {
    std::atomic<int> State{kFree};
    char Name[PATH_MAX];
};
TSlot gSlots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void RemovePartialsAndEnd(int signal)
{
    for (TSlot& slot : gSlots)
        if (slot.State.load(std::memory_order_acquire) == kLive)
            ::unlink(slot.Name);
    // Ends the process as the signal does by default, once this returns.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

// Checked on every write rather than once, so that a program (or a test)
// that put a default back is guarded again.
void InstallHandlers()
{
    auto isDefault = [](int s) {
        struct sigaction old {};
        return ::sigaction(s, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
    };
    struct sigaction handler {};
    handler.sa_handler = RemovePartialsAndEnd;
    sigemptyset(&handler.sa_mask);
    for (const int s : kEndSignals)
        sigaddset(&handler.sa_mask, s);
    for (const int s : kEndSignals)
        if (isDefault(s))
            ::sigaction(s, &handler, nullptr);
    if (isDefault(SIGXFSZ))
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
}

// Holds the ending signals back while a temporary comes or goes, so that the
// handler sees it either whole or not at all.
class TEndSignalsHeld {
public:
    TEndSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : kEndSignals)
            sigaddset(&held, s);
        ::pthread_sigmask(SIG_BLOCK, &held, &FOld);
    }
    ~TEndSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &FOld, nullptr); }
    TEndSignalsHeld(const TEndSignalsHeld&) = delete;
    TEndSignalsHeld& operator=(const TEndSignalsHeld&) = delete;

private:
    sigset_t FOld;
};

int Register(const std::string& name)
{
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (gSlots[i].State.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(gSlots[i].Name, name.c_str(), name.size() + 1);
            gSlots[i].State.store(kLive, std::memory_order_release);
            return i;
        }
    }
    return -1;  // more writes at once than slots: this one is not guarded
}

void Unregister(int slot)
{
    if (slot >= 0)
        gSlots[slot].State.store(kFree, std::memory_order_release);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ProcessRuns(unsigned long id)
{
    return id <= static_cast<unsigned long>(INT_MAX) && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

} // namespace

TPartialFile::TPartialFile(const std::string& target, unsigned mode)
{
    InstallHandlers();
    static std::atomic<unsigned> counter{0};
    const std::string prefix = FolderOf(target) + PartialPrefix<char>(NameOf(target)) + std::to_string(::getpid()) + "-";
    const TEndSignalsHeld held;
    for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
        FName = prefix + std::to_string(counter++);
        // Known to the handler before the file exists: holding the signals
        // covers this thread only, and another thread of the process (a
        // reader or an encoder of the export) may take the signal while this
        // one is between creating the file and naming it. A name unlinked
        // before its file is made costs nothing; one made unnamed is left over.
        FSlot = Register(FName);
        FFd = ::open(FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FFd >= 0)
            break;
        const int error = errno;
        Unregister(FSlot);
        FSlot = -1;
        errno = error;
        if (error != EEXIST)
            break;
    }
    if (FFd < 0) {
        FError = errno;
        return;
    }
    // Held while it is written: RemoveLeftovers leaves a locked one alone.
    (void)::flock(FFd, LOCK_EX | LOCK_NB);
}

TPartialFile::~TPartialFile()
{
    if (FFd >= 0)
        ::close(FFd);
    if (FDone || FName.empty() || FError != 0)
        return;
    const TEndSignalsHeld held;
    ::unlink(FName.c_str());
    Unregister(FSlot);
}

int TPartialFile::Flush()
{
    // A full disk may show only here, when the system writes what it held back.
    const int synced = ::fsync(FFd) == 0 ? 0 : errno;
    const int closed = ::close(FFd) == 0 ? 0 : errno;
    FFd = -1;
    return synced ? synced : closed;
}

int TPartialFile::Replace(const std::string& target)
{
    const TEndSignalsHeld held;
    if (::rename(FName.c_str(), target.c_str()) != 0)
        return errno;
    FDone = true;
    Unregister(FSlot);
    return 0;
}

void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = PartialPrefix<char>(NameOf(target));
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        const unsigned long owner = PartialOwner(name.substr(prefix.size()));
        if (owner == 0 || ProcessRuns(owner))
            continue;
        const std::string path = folder + std::string(name);
        // Only a regular file that no one holds locked (a writer on another
        // machine, or in another process namespace, holds its own).
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace zw
