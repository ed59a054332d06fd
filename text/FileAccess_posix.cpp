#include "FileAccess.h"

#include "base/Exception.h"
#include "base/Unicode.h"

#include <atomic>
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
    int Close()
    {
        const int r = FFd >= 0 ? ::close(FFd) : 0;
        FFd = -1;
        return r;
    }

private:
    int FFd;
};

std::string TempNameBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return dir + ".zw-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

} // namespace

bool FileExists(const std::u16string& path)
{
    struct stat st {};
    return ::stat(Utf16ToUtf8(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

TFileReader::TFileReader(const std::u16string& path)
{
    const int fd = ::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(OpenErrorText(path, Reason(errno)));
    FHandle = fd;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    if (error) {
        ::close(fd);
        throw EFOpenError(OpenErrorText(path, Reason(error)));
    }
    FSize = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

TFileReader::~TFileReader() { ::close(static_cast<int>(FHandle)); }

size_t TFileReader::Read(char* buffer, size_t size)
{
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
    const std::string target = Utf16ToUtf8(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw EFCreateError(CreateErrorText(path, Reason(EISDIR)));

    std::string temp;
    int fdNum = -1;
    for (int attempt = 0; attempt < 100 && fdNum < 0; ++attempt) {
        temp = TempNameBeside(target);
        fdNum = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdNum < 0 && errno != EEXIST)
            break;
    }
    if (fdNum < 0)
        throw EFCreateError(CreateErrorText(path, Reason(errno)));
    TFd fd(fdNum);

    // A replaced file keeps its permissions.
    if (replacing)
        (void)::fchmod(fd.Get(), old.st_mode & 07777);

    auto write = [&](std::string_view bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw EWriteError();
            done += static_cast<size_t>(n);
        }
    };
    try {
        produce(write);
    } catch (...) {
        fd.Close();
        ::unlink(temp.c_str());
        throw;
    }
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        ::unlink(temp.c_str());
        throw EWriteError();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw EFCreateError(CreateErrorText(path, Reason(error)));
    }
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
