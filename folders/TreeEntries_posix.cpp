#include "TreeEntries.h"

#include "base/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zw {

namespace {

std::u16string Reason(int error) { return Utf8ToUtf16(std::strerror(error)); }

TEntryKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TEntryKind::File;
    if (S_ISDIR(mode))
        return TEntryKind::Folder;
    return S_ISLNK(mode) ? TEntryKind::Link : TEntryKind::Other;
}

} // namespace

void TOpenFolder::Close()
{
    if (FHandle >= 0)
        ::close(static_cast<int>(FHandle));
    FHandle = -1;
    FOpen = false;
}

bool TOpenFolder::Open(const std::u16string& path, const TOpenFolder* parent, const TFolderEntry* entry,
                       std::u16string& reason)
{
    Close();
    FPath = path;
    FEntry = entry != nullptr;
    // An entry of the walk was listed as a folder: a link put in its place
    // since is not followed. A top given by name may be a link.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (entry ? O_NOFOLLOW : 0);
    return Took(parent && parent->FHandle >= 0 && entry ? ::openat(static_cast<int>(parent->FHandle), entry->Key.c_str(), flags)
                                                       : ::open(FileNameBytes(path).c_str(), flags),
                reason);
}

bool TOpenFolder::OpenAgain(const TOpenFolder& folder, std::u16string& reason)
{
    Close();
    FPath = folder.FPath;
    FEntry = folder.FEntry;
    return Took(::open(FileNameBytes(FPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (FEntry ? O_NOFOLLOW : 0)),
                reason);
}

bool TOpenFolder::Took(int fd, std::u16string& reason)
{
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    FHandle = fd;
    FOpen = true;
    return true;
}

bool TOpenFolder::List(std::vector<TFolderEntry>& entries, std::u16string& reason)
{
    entries.clear();
    const int fd = static_cast<int>(FHandle);
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = Reason(errno);
            return false;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            const std::string_view name = d->d_name;
            if (name == "." || name == "..")
                continue;
            TEntryKind kind = TEntryKind::Other;
            switch (d->d_type) {
            case DT_REG: kind = TEntryKind::File; break;
            case DT_DIR: kind = TEntryKind::Folder; break;
            case DT_LNK: kind = TEntryKind::Link; break;
            case DT_UNKNOWN: {
                // Some file systems leave the kind to be asked.
                struct stat st {};
                kind = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? KindOf(st.st_mode)
                                                                              : TEntryKind::Missing;
                break;
            }
            default: break;
            }
            entries.push_back({{}, std::string(name), kind});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    for (TFolderEntry& e : entries)
        e.Name = FileNameFromBytes(e.Key);
    return true;
}

std::string NameKey(const std::u16string& name) { return FileNameBytes(name); }

bool ListFolder(const std::u16string& folder, std::vector<TFolderEntry>& entries, std::u16string& reason)
{
    entries.clear();
    TOpenFolder open;
    return open.Open(folder, nullptr, nullptr, reason) && open.List(entries, reason);
}

namespace {

// An entry's name as the system takes it: relative to its open folder, or
// its whole path.
class TSystemName {
public:
    explicit TSystemName(const TEntryAt& at)
    {
        if (at.Folder && at.Folder->Handle() >= 0) {
            FFolder = static_cast<int>(at.Folder->Handle());
            FName = at.Entry->Key.c_str();
        } else {
            FOwned = FileNameBytes(at.Path);
            FName = FOwned.c_str();
        }
    }
    int Folder() const { return FFolder; }
    const char* Name() const { return FName; }

private:
    std::string FOwned;
    int FFolder = AT_FDCWD;
    const char* FName = nullptr;
};

TFileTime TimeOf(const struct stat& st)
{
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

} // namespace

bool EntryInfo(const TEntryAt& at, TEntryInfo& info, std::u16string& reason)
{
    const TSystemName name(at);
    struct stat st {};
    if (::fstatat(name.Folder(), name.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        reason = Reason(errno);
        info = {};
        return false;
    }
    info.Kind = KindOf(st.st_mode);
    info.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    info.Time = TimeOf(st);
    return true;
}

bool EntryInfo(const std::u16string& path, TEntryInfo& info, std::u16string& reason)
{
    return EntryInfo(TEntryAt{nullptr, nullptr, path}, info, reason);
}

bool LinkTarget(const TEntryAt& at, std::u16string& target, std::u16string& reason)
{
    const TSystemName name(at);
    std::string to(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(name.Folder(), name.Name(), to.data(), to.size());
        if (n < 0) {
            reason = Reason(errno);
            return false;
        }
        if (static_cast<size_t>(n) < to.size()) {
            to.resize(static_cast<size_t>(n));
            break;
        }
        to.resize(to.size() * 2);
    }
    target = FileNameFromBytes(to);
    return true;
}

bool LinkTarget(const std::u16string& path, std::u16string& target, std::u16string& reason)
{
    return LinkTarget(TEntryAt{nullptr, nullptr, path}, target, reason);
}

void TEntryReader::Close()
{
    if (FHandle >= 0)
        ::close(static_cast<int>(FHandle));
    FHandle = -1;
}

bool TEntryReader::Open(const TEntryAt& at, std::u16string& reason)
{
    Close();
    const TSystemName name(at);
    // O_NOFOLLOW: the name was listed as a file; a link put there since is
    // not read through, and O_NONBLOCK: nor does a pipe put there stop us.
    const int fd = ::openat(name.Folder(), name.Name(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    FHandle = fd;
    FSized = FTimed = false;
    return true;
}

bool TEntryReader::Stat(std::u16string& reason)
{
    if (FSized)
        return true;
    struct stat st {};
    if (::fstat(static_cast<int>(FHandle), &st) != 0) {
        reason = Reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = u"not a regular file";
        return false;
    }
    FSize = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    FTime = TimeOf(st);
    FSized = FTimed = true;
    return true;
}

bool TEntryReader::Rewind(std::u16string& reason)
{
    if (::lseek(static_cast<int>(FHandle), 0, SEEK_SET) == 0)
        return true;
    reason = Reason(errno);
    return false;
}

std::int64_t TEntryReader::Read(char* buffer, std::size_t size, std::u16string& reason)
{
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(FHandle), buffer, size);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            reason = Reason(errno);
            return -1;
        }
    }
}

// ThreadSanitizer keeps one table of descriptors for the whole process: once
// threads hold tables of their own, the same number names another file on
// each of them, and it takes two workers' own descriptors 5 for one used by
// both without order. Under it the table stays shared and the callers go on
// as if it were theirs (each opens its own handles), so that it checks what
// runs here, and descriptors used by more than their owner are still seen.
#if defined(__SANITIZE_THREAD__)
#define ZW_ONE_FILE_TABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZW_ONE_FILE_TABLE 1
#endif
#endif

bool OwnFileTable()
{
#ifdef ZW_ONE_FILE_TABLE
    return true;
#else
    return ::unshare(CLONE_FILES) == 0;
#endif
}

unsigned UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1;
}

} // namespace zw
