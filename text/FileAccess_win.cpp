#include "FileAccess.h"

#include "base/Exception.h"

#include <windows.h>

#include <atomic>
#include <memory>

namespace zw {

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The system's text for an error code, without the trailing break and full
// stop, as the message texts add their own.
std::u16string Reason(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (n > 0 && buffer)
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() <= u' ' || text.back() == u'.'))
        text.pop_back();
    if (text.empty()) {
        const std::string number = std::to_string(error);
        text = u"Systemfehler " + std::u16string(number.begin(), number.end());
    }
    return text;
}

struct THandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

THandle Own(HANDLE h) { return THandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

std::u16string TempNameBeside(const std::u16string& target)
{
    static std::atomic<unsigned> counter{0};
    const size_t sep = target.find_last_of(u"\\/:");
    std::u16string name = sep == std::u16string::npos ? std::u16string() : target.substr(0, sep + 1);
    const std::string tail = "~zw" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + ".tmp";
    name.append(tail.begin(), tail.end());
    return name;
}

} // namespace

bool FileExists(const std::u16string& path)
{
    const DWORD attr = GetFileAttributesW(W(path));
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

TFileReader::TFileReader(const std::u16string& path)
{
    HANDLE h = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw EFOpenError(OpenErrorText(path, Reason(GetLastError())));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        throw EFOpenError(OpenErrorText(path, Reason(error)));
    }
    FHandle = reinterpret_cast<std::intptr_t>(h);
    FSize = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

TFileReader::~TFileReader() { CloseHandle(reinterpret_cast<HANDLE>(FHandle)); }

size_t TFileReader::Read(char* buffer, size_t size)
{
    const DWORD chunk = size > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(FHandle), buffer, chunk, &n, nullptr))
        throw EReadError(u"Stream-Lesefehler");
    return n;
}

namespace {

// Writes what produce hands to its writer into a temporary beside the
// target, which then replaces the target.
void WriteSafely(const std::u16string& path,
                 const std::function<void(const std::function<void(std::string_view)>&)>& produce)
{
    const DWORD attr = GetFileAttributesW(W(path));
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
        throw EFCreateError(CreateErrorText(path, Reason(ERROR_ACCESS_DENIED)));

    std::u16string temp;
    THandle file;
    DWORD error = 0;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temp = TempNameBeside(path);
        file = Own(CreateFileW(W(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        error = GetLastError();
        if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!file)
        throw EFCreateError(CreateErrorText(path, Reason(error)));

    auto discard = [&] {
        file.reset();
        DeleteFileW(W(temp));
    };
    auto write = [&](std::string_view bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const size_t left = bytes.size() - done;
            const DWORD chunk = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(left);
            DWORD n = 0;
            if (!WriteFile(file.get(), bytes.data() + done, chunk, &n, nullptr) || n == 0)
                throw EWriteError();
            done += n;
        }
    };
    try {
        produce(write);
    } catch (...) {
        discard();
        throw;
    }
    if (!FlushFileBuffers(file.get())) {
        discard();
        throw EWriteError();
    }
    file.reset();
    if (!MoveFileExW(W(temp), W(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(W(temp));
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
