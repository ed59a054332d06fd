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

class TDir {
public:
    explicit TDir(DIR* dir) : FDir(dir) {}
    ~TDir()
    {
        if (FDir)
            ::closedir(FDir);
    }
    TDir(const TDir&) = delete;
    TDir& operator=(const TDir&) = delete;
    DIR* Get() const { return FDir; }

private:
    DIR* FDir;
};

} // namespace

bool ListFolder(const std::u16string& folder, std::vector<TFolderEntry>& entries, std::u16string& reason)
{
    entries.clear();
    const std::string path = FileNameBytes(folder);
    TDir dir(::opendir(path.c_str()));
    if (!dir.Get()) {
        reason = Reason(errno);
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(dir.Get());
        if (!d) {
            if (errno != 0) {
                reason = Reason(errno);
                return false;
            }
            break;
        }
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
            const std::string full = path + "/" + std::string(name);
            kind = ::lstat(full.c_str(), &st) == 0 ? KindOf(st.st_mode) : TEntryKind::Missing;
            break;
        }
        default: break;
        }
        entries.push_back({{}, std::string(name), kind});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    for (TFolderEntry& e : entries)
        e.Name = FileNameFromBytes(e.Key);
    return true;
}

bool EntryInfo(const std::u16string& path, TEntryInfo& info, std::u16string& reason)
{
    struct stat st {};
    if (::lstat(FileNameBytes(path).c_str(), &st) != 0) {
        reason = Reason(errno);
        info = {};
        return false;
    }
    info.Kind = KindOf(st.st_mode);
    info.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    info.Time = {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    return true;
}

bool LinkTarget(const std::u16string& path, std::u16string& target, std::u16string& reason)
{
    const std::string name = FileNameBytes(path);
    std::string to(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(name.c_str(), to.data(), to.size());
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

void TEntryReader::Close()
{
    if (FHandle >= 0)
        ::close(static_cast<int>(FHandle));
    FHandle = -1;
}

bool TEntryReader::Open(const std::u16string& path, std::u16string& reason)
{
    // O_NOFOLLOW: the name was listed as a file; a link put there since is not read through.
    const int fd = ::open(FileNameBytes(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    FHandle = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = Reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = u"not a regular file";
        return false;
    }
    FSize = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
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
