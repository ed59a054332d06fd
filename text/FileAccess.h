#pragma once
// Whole-file reading and writing by UTF-16 file name. Failures raise the
// errors the top-level handling shows: EFOpenError / EFCreateError with the
// full file name and the system's reason, EReadError / EWriteError when a
// transfer breaks off part-way.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zw {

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

// True only for an existing file; a directory does not count.
bool FileExists(const std::u16string& path);

std::string ReadFileBytes(const std::u16string& path);

// The bytes go to a temporary file beside the target, which replaces the
// target only once all of them are written; on any failure the temporary is
// removed and an existing target is left as it was.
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

} // namespace zw
