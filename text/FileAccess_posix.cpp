#include "FileAccess.h"

#include "PartialFile_posix.h"
#include "base/Exception.h"
#include "base/Unicode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zw {

namespace {

std::u16string Reason(int error) { return Utf8ToUtf16(std::strerror(error)); }

class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    int Close()
    {
        const int r = FFd >= 0 ? ::close(FFd) : 0;
        FFd = -1;
        return r;
    }

private:
    int FFd;
};

TFileKind KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return TFileKind::File;
    return S_ISDIR(st.st_mode) ? TFileKind::Directory : TFileKind::Device;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name a symbolic link finally points to (the name itself when it is no
// link), also when that file does not exist yet. A chain longer than the
// system would follow is refused as the system refuses it.
std::string FollowLinks(std::string path, const std::u16string& given)
{
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<size_t>(n) >= to.size())  // gone or changed meanwhile
            return path;
        to.resize(static_cast<size_t>(n));
        path = to.starts_with('/') ? to : FolderOf(path) + to;
    }
    throw EFCreateError(CreateErrorText(given, Reason(ELOOP)));
}

} // namespace

TFileKind FileKind(const std::u16string& path)
{
    if (IsEmptyStandIn(path))
        return TFileKind::File;
    struct stat st {};
    if (::stat(FileNameBytes(path).c_str(), &st) != 0)
        return TFileKind::Missing;
    return KindOf(st);
}

bool IsReadOnlyFile(const std::u16string& path)
{
    const std::string name = FileNameBytes(path);
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The effective ids decide, as they do when the file is opened.
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool FileModifiedTime(const std::u16string& path, TFileTime& time)
{
    struct stat st {};
    if (IsEmptyStandIn(path) || ::stat(FileNameBytes(path).c_str(), &st) != 0)
        return false;
    time = {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    return true;
}

TFileStamp FileStamp(const std::u16string& path)
{
    struct stat st {};
    if (IsEmptyStandIn(path) || ::stat(FileNameBytes(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    return {true, static_cast<std::uint64_t>(st.st_size),
            {static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)}};
}

bool SameFile(const std::u16string& a, const std::u16string& b)
{
    struct stat sa {}, sb {};
    return ::stat(FileNameBytes(a).c_str(), &sa) == 0 && ::stat(FileNameBytes(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

TFileReader::TFileReader(const std::u16string& path)
{
    if (IsEmptyStandIn(path))
        return;  // empty: no handle, nothing to read
    // Judged by name first, so that a device is not even opened (opening
    // some has effects of its own); by the open file next, in case the name
    // changed hands in between.
    const TFileKind named = FileKind(path);
    if (named == TFileKind::Directory || named == TFileKind::Device)
        throw EFOpenError(OpenErrorText(path, NotAFileReason(named)));
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    TFd fd(::open(FileNameBytes(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw EFOpenError(OpenErrorText(path, Reason(errno)));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        throw EFOpenError(OpenErrorText(path, Reason(errno)));
    if (KindOf(st) != TFileKind::File)
        throw EFOpenError(OpenErrorText(path, NotAFileReason(KindOf(st))));
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw EFOpenError(OpenErrorText(path, Reason(errno)));
    FSize = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    FHandle = fd.Release();
}

TFileReader::~TFileReader()
{
    if (FHandle >= 0)
        ::close(static_cast<int>(FHandle));
}

size_t TFileReader::Read(char* buffer, size_t size)
{
    if (FHandle < 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(FHandle), buffer, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw EReadError(u"Stream-Lesefehler");
    }
}

namespace {

// Writes what produce hands to its writer into a temporary beside the
// target, which then replaces the target.
void WriteSafely(const std::u16string& path,
                 const std::function<void(const std::function<void(std::string_view)>&)>& produce)
{
    if (IsEmptyStandIn(path)) {
        produce([](std::string_view) {});
        return;
    }
    // The rename replaces whatever has the name: through a link it must be
    // the file the link points to, and the temporary goes beside that file,
    // as a rename cannot cross file systems.
    const std::string target = FollowLinks(FileNameBytes(path), path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && KindOf(old) != TFileKind::File)
        throw EFCreateError(CreateErrorText(path, NotAFileReason(KindOf(old))));
    // The rename needs only the folder's permission: the file's own is
    // honoured here.
    if (replacing)
        RefuseReadOnly(path);

    RemoveLeftovers(target);
    TPartialFile temp(target, 0666);
    if (temp.Fd() < 0)
        throw EFCreateError(CreateErrorText(path, Reason(temp.Error())));
    // A replaced file keeps its permissions.
    if (replacing)
        (void)::fchmod(temp.Fd(), old.st_mode & 07777);

    // What has been written goes to the disk while the rest is made, a
    // mebibyte at a time, so that the sync before the rename waits only for
    // the last of it (on a million-line export 1 to 4 ms where it took 15 to
    // 24). Only a hint: the sync still decides.
    off_t written = 0, sent = 0;
    produce([&](std::string_view bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of nothing to a file means no room left.
            if (n <= 0)
                throw EWriteError(WriteErrorText(path, Reason(n < 0 ? errno : ENOSPC)));
            done += static_cast<size_t>(n);
        }
        written += static_cast<off_t>(bytes.size());
#ifdef __linux__
        if (written - sent >= (off_t(1) << 20)) {
            (void)::sync_file_range(temp.Fd(), sent, written - sent, SYNC_FILE_RANGE_WRITE);
            sent = written;
        }
#endif
    });
    if (const int error = temp.Flush())
        throw EWriteError(WriteErrorText(path, Reason(error)));
    if (const int error = temp.Replace(target))
        throw EFCreateError(CreateErrorText(path, Reason(error)));
}

} // namespace

void WriteFileSafely(const std::u16string& path, std::string_view bytes)
{
    WriteSafely(path, [&](const std::function<void(std::string_view)>& write) { write(bytes); });
}

void WriteFileSafely(const std::u16string& path, const TBytePieces& next)
{
    WriteSafely(path, [&](const std::function<void(std::string_view)>& write) {
        std::string piece;
        while (next(piece)) {
            write(piece);
            piece.clear();
        }
    });
}

} // namespace zw
