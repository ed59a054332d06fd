/*
 * Answers questions about files on Windows, reads them, and replaces their contents. Several
 * queries share one step: open a handle with no access rights, ask the system about it, and let
 * the owning wrapper close it. The reader judges the kind by name and again on the handle it
 * opened, which it then keeps until it is destroyed. Both ways of writing pass through one routine
 * that finds the real target, fills a temporary, flushes it and only then puts it in place.
 * Queries answer failure with a plain value, while reading and writing raise exceptions.
 */
#include "FileAccess.h"

#include "PartialFile_win.h"
#include "SystemReason_win.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "base/WinString_win.h"

#include <windows.h>

#include <memory>

namespace zw {

std::u16string SystemReason(unsigned long error)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system wants the address of the pointer, disguised as a string
    // pointer, and the memory it returns must go back through LocalFree. IGNORE_INSERTS leaves
    // placeholders such as %1 alone, as no arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (n > 0 && buffer)
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    if (buffer)
        LocalFree(buffer);
    // System messages usually end in a full stop and a line break, which would sit badly inside a
    // longer sentence: "Access is denied.\r\n" becomes "Access is denied". Trimming comes before
    // the empty test, so a message of nothing but blanks also falls back to the number.
    while (!text.empty() && (text.back() <= u' ' || text.back() == u'.'))
        text.pop_back();
    if (text.empty())
        text = u"Systemfehler " + Decimal(error);
    return text;
}

namespace {

std::u16string Reason(DWORD error) { return SystemReason(error); }

struct THandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// CreateFileW signals failure with INVALID_HANDLE_VALUE, which is not null. Turned into null, it
// makes the pointer test false and keeps CloseHandle from being called on it.
THandle Own(HANDLE h) { return THandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

// A handle for questions only: no access asked and every kind of sharing
// allowed, so no other program's use of the file stands in the way and
// nothing is read; BACKUP_SEMANTICS lets folders open too. Links are followed.
THandle OpenToInspect(const std::u16string& path)
{
    return Own(CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Pipes and consoles are not disk files and count as devices. If the attributes cannot be read, a
// disk handle is taken for a file.
TFileKind KindOf(HANDLE h)
{
    if (GetFileType(h) != FILE_TYPE_DISK)
        return TFileKind::Device;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return TFileKind::Directory;
    return TFileKind::File;
}

// The name the file is finally known by, links resolved ("\\?\C:\..."); the
// name as given when the system cannot tell.
std::u16string FinalName(const std::u16string& path)
{
    const THandle h = OpenToInspect(path);
    if (!h)
        return path;
    std::u16string name(MAX_PATH, u'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h.get(), reinterpret_cast<wchar_t*>(name.data()),
                                                  static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return path;
        // On success n leaves out the closing null and is below the buffer's size; when the buffer
        // is too small n is the size needed, null included. A name of 300 units first gives 301,
        // the buffer grows to 301, and the next call gives 300.
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        name.resize(n);
    }
}

} // namespace

TFileKind FileKind(const std::u16string& path)
{
    if (IsEmptyStandIn(path))
        return TFileKind::File;
    if (IsWindowsDeviceName(path))
        return TFileKind::Device;
    if (const THandle h = OpenToInspect(path))
        return KindOf(h.get());
    // Kept before the next call, which may overwrite the thread's last error; the final choice
    // below needs the reason the open failed.
    const DWORD error = GetLastError();
    const DWORD attr = GetFileAttributesW(W(path));
    // Opening can be refused although the name exists, and the attributes may still be readable
    // then. Missing is answered only when both ways fail.
    if (attr != INVALID_FILE_ATTRIBUTES)
        return (attr & FILE_ATTRIBUTE_DIRECTORY) ? TFileKind::Directory : TFileKind::File;
    // ERROR_NO_SUCH_DEVICE (missing from MinGW's headers): Wine's answer for
    // a socket of the system below.
    constexpr DWORD kNoSuchDevice = 433;
    return error == kNoSuchDevice ? TFileKind::Device : TFileKind::Missing;
}

namespace {

// 100-nanosecond steps since 1601-01-01 UTC.
TFileTime TimeOf(const FILETIME& written)
{
    constexpr std::int64_t kSteps = 10'000'000, kEpochSeconds = 11'644'473'600;
    const std::int64_t steps =
        static_cast<std::int64_t>((std::uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    // Steps are counted from 1601 and so stay positive for dates before 1970, which keeps the
    // remainder positive too. Half a second before 1970 is 116444735995000000 steps, giving -1
    // seconds and 500000000 nanoseconds.
    return {steps / kSteps - kEpochSeconds, static_cast<std::uint32_t>(steps % kSteps * 100)};
}

} // namespace

// The caller's time is changed only when the result is true.
bool FileModifiedTime(const std::u16string& path, TFileTime& time)
{
    if (IsEmptyStandIn(path) || IsWindowsDeviceName(path))
        return false;
    const THandle h = OpenToInspect(path);
    FILETIME written{};
    if (!h || !GetFileTime(h.get(), nullptr, nullptr, &written))
        return false;
    time = TimeOf(written);
    return true;
}

TFileStamp FileStamp(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The order matters: data is not initialised, so its attributes may be looked at only after
    // the call has filled it.
    if (IsEmptyStandIn(path) || !GetFileAttributesExW(W(path), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return {true, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
            TimeOf(data.ftLastWriteTime)};
}

// A file that cannot be opened or asked counts as not read-only. Folders are excluded because the
// attribute does not protect their contents there.
bool IsReadOnlyFile(const std::u16string& path)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const THandle h = OpenToInspect(path);
    return h && GetFileType(h.get()) == FILE_TYPE_DISK && GetFileInformationByHandle(h.get(), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Volume and file index together identify a file, so hard links and links to one file compare
// equal whatever their names. Both handles stay open during the comparison, as an index may be
// reused once its file is gone. Two missing files are not the same, even under one name.
bool SameFile(const std::u16string& a, const std::u16string& b)
{
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    const THandle ha = OpenToInspect(a), hb = OpenToInspect(b);
    return ha && hb && GetFileInformationByHandle(ha.get(), &ia) && GetFileInformationByHandle(hb.get(), &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

TFileReader::TFileReader(const std::u16string& path)
{
    if (IsEmptyStandIn(path))
        return;  // empty: no handle, nothing to read
    // A missing file is let through, so that the open below fails and supplies the system's own
    // reason.
    const TFileKind named = FileKind(path);
    if (named == TFileKind::Directory || named == TFileKind::Device)
        throw EFOpenError(OpenErrorText(path, NotAFileReason(named)));
    THandle h = Own(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h)
        throw EFOpenError(OpenErrorText(path, Reason(GetLastError())));
    // The name may have changed hands since it was judged.
    if (GetFileType(h.get()) != FILE_TYPE_DISK)
        throw EFOpenError(OpenErrorText(path, NotAFileReason(TFileKind::Device)));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.get(), &size))
        throw EFOpenError(OpenErrorText(path, Reason(GetLastError())));
    // Released only after the last check: a constructor that throws gets no destructor call, so
    // until here the local owner must close the handle.
    FHandle = reinterpret_cast<std::intptr_t>(h.release());
    FSize = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

TFileReader::~TFileReader()
{
    if (FHandle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

size_t TFileReader::Read(char* buffer, size_t size)
{
    if (FHandle == -1)
        return 0;
    // ReadFile counts in 32 bits. A request of 4 GiB cast directly would become 0 and look like
    // the end of the file. Capped at 1 GiB, a call may return less than was asked, so callers
    // repeat until they get 0.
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
    if (IsEmptyStandIn(path)) {
        // The producer still runs, with its bytes dropped, so an exception it raises reaches the
        // caller as in a real write.
        produce([](std::string_view) {});
        return;
    }
    const TFileKind kind = FileKind(path);
    if (kind == TFileKind::Directory || kind == TFileKind::Device)
        throw EFCreateError(CreateErrorText(path, NotAFileReason(kind)));
    // The rename replaces whatever has the name: through a link it must be
    // the file the link points to, and the temporary goes beside that file,
    // as a rename cannot cross volumes.
    const std::u16string target = kind == TFileKind::File ? FinalName(path) : path;
    // Windows refuses to replace a read-only file, Wine does not: refused
    // here alike, before anything is written.
    if (kind == TFileKind::File)
        RefuseReadOnly(path);

    // Uses the resolved target, since temporaries lie beside the real file; error texts keep the
    // name the caller gave.
    RemoveLeftovers(target);
    TPartialFile temp(target);
    if (!temp.Handle())
        throw EFCreateError(CreateErrorText(path, Reason(temp.Error())));
    produce([&](std::string_view bytes) {
        size_t done = 0;
        // Each call takes at most 1 GiB and may accept less, so progress follows n: 2.5 GiB needs
        // at least three calls.
        while (done < bytes.size()) {
            const size_t left = bytes.size() - done;
            const DWORD chunk = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(left);
            DWORD n = 0;
            if (!WriteFile(temp.Handle(), bytes.data() + done, chunk, &n, nullptr))
                throw EWriteError(WriteErrorText(path, Reason(GetLastError())));
            // Success without progress would loop forever, so it is reported as a full disk.
            if (n == 0)
                throw EWriteError(WriteErrorText(path, Reason(ERROR_DISK_FULL)));
            done += n;
        }
    });
    // Must come before the replacement: an error that shows only on flushing then leaves the
    // target untouched.
    if (const DWORD error = temp.Flush())
        throw EWriteError(WriteErrorText(path, Reason(error)));
    if (const DWORD error = temp.Replace(target))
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
        // A piece counts only when next returns true; bytes left in it along with false are not
        // written. Clearing lets next append instead of assign.
        while (next(piece)) {
            write(piece);
            piece.clear();
        }
    });
}

} // namespace zw
