#pragma once
// Whole-file reading and writing by UTF-16 file name. Failures raise the
// errors the top-level handling shows: EFOpenError / EFCreateError with the
// full file name and the system's reason, EReadError / EWriteError when a
// transfer breaks off part-way.
//
// Only regular files are read or replaced. A device, a pipe or a socket has
// no end to read to (or blocks before giving anything), and a file written
// in its place would either vanish into it or replace it: such names are
// refused before anything is read or written. The one exception is the null
// device, which scripts name for "no file": see IsEmptyStandIn.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// True for a name of the null device, taken as an existing empty regular
// file: read, it gives no lines; written, everything goes nowhere. Linux:
// "/dev/null", and "NUL" in any letter case (as on Windows; "./NUL" names a
// file of that name). Windows: "NUL" and "\\.\NUL" in any letter case, and
// "/dev/null" as scripts made for both write it. Every other device name,
// "nul.txt" or "C:\dir\NUL" among them, stays a device.
bool IsEmptyStandIn(std::u16string_view path);

// What a name denotes, following symbolic links; File for an empty stand-in.
enum class TFileKind {
    Missing,    // nothing by that name (or a link to nothing)
    File,       // a regular file, readable or not
    Directory,
    Device,     // anything else: a device, pipe or socket, a Windows device name
};

TFileKind FileKind(const std::u16string& path);

// True only for an existing regular file; a directory or device does not count.
bool FileExists(const std::u16string& path);

// Why a name of that kind cannot be read or replaced like a file; empty for
// the kinds that can.
std::u16string_view NotAFileReason(TFileKind kind);

// A name that Windows takes for a device whatever the folder before it and
// whatever extension after it: NUL, CON, PRN, AUX, COM0-9, LPT0-9, CONIN$,
// CONOUT$, in any letter case ("C:\data\nul.txt" is the NUL device).
bool IsWindowsDeviceName(std::u16string_view path);

// A file opened for reading front to back. Others may go on writing it (a
// growing log): what is there is read.
class TFileReader {
public:
    explicit TFileReader(const std::u16string& path);  // EFOpenError
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    // Up to size bytes; 0 at the end. EReadError when reading fails.
    size_t Read(char* buffer, size_t size);
    // The size when opened; the file may have changed since.
    std::uint64_t Size() const { return FSize; }

private:
    std::intptr_t FHandle = -1;
    std::uint64_t FSize = 0;
};

std::string ReadFileBytes(const std::u16string& path);

// When a file was last written: whole seconds since 1970-01-01 00:00 UTC
// and the nanoseconds within that second (as finely as the system keeps
// them). False when the name denotes no file that can be asked; an empty
// stand-in has no time of its own and answers false too.
struct TFileTime {
    std::int64_t Seconds = 0;
    std::uint32_t Nanoseconds = 0;
    friend bool operator==(const TFileTime&, const TFileTime&) = default;
};
bool FileModifiedTime(const std::u16string& path, TFileTime& time);

// What a file looked like when last asked: whether it exists (not a folder),
// its size and its last write time. A file that changed on disk has another
// stamp; the null device and a missing name have the empty one.
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Size = 0;
    TFileTime Written;
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};
TFileStamp FileStamp(const std::u16string& path);

// True when both names denote one existing file, however they are spelt:
// relative or absolute, in other letter case (where the system ignores it),
// through hard or symbolic links. The system's file identity decides (device
// and inode; volume serial number and file index).
bool SameFile(const std::u16string& a, const std::u16string& b);

// True for an existing file that may not be written: on Linux one whose
// permissions deny this process writing (as opening it for writing would be
// denied: the superuser may write any file), on Windows one with the
// read-only attribute. A link answers for the file it points to.
bool IsReadOnlyFile(const std::u16string& path);

// Raises EFCreateError when writing target would destroy something: a file
// that is one of the inputs (SameFile), a directory, a device or a read-only
// file (which the writer's rename would otherwise replace). A target that
// does not exist yet passes.
void CheckWriteTarget(const std::u16string& target, const std::vector<std::u16string>& inputs);

// Raises EFCreateError for a read-only file, naming it.
void RefuseReadOnly(const std::u16string& path);

// The bytes go to a temporary file beside the target, which replaces the
// target only once all of them are written; on any failure, and when the
// process is interrupted, the temporary is removed and an existing target is
// left as it was (PartialName.h and PartialFile_*.h tell how). A read-only
// target is refused before anything is written. A symbolic link as target
// stays in place: the file it points to is the one replaced.
void WriteFileSafely(const std::u16string& path, std::string_view bytes);

// The same for bytes made piece by piece, so that they never exist whole:
// next puts the following piece into its argument (found empty) and returns
// false when there is no more. An exception from next discards the file
// like a failed write.
using TBytePieces = std::function<bool(std::string& piece)>;
void WriteFileSafely(const std::u16string& path, const TBytePieces& next);

// Message texts of the errors above.
std::u16string OpenErrorText(std::u16string_view path, std::u16string_view reason);
std::u16string CreateErrorText(std::u16string_view path, std::u16string_view reason);
// A write that failed part-way; the file as it was is kept.
std::u16string WriteErrorText(std::u16string_view path, std::u16string_view reason);

} // namespace zw
