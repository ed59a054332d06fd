#pragma once
// Text files by name: read into lines (with the encoding they were found
// in) and written back safely.

#include "FileEncoder.h"
#include "TextCodec.h"

#include <atomic>
#include <cstdint>

#include <string>
#include <vector>

namespace zw {

class TStrings;
class TCancelToken;
class TFileReader;

// Raises EFOpenError when the file cannot be opened.
TDecodedText LoadTextFile(const std::u16string& path);

// The file's lines held once, in one block (EFOpenError as above). A file
// without a byte-order mark is read as UTF-8 when all of it is UTF-8 with at
// least one multi-byte sequence, else in the ANSI code page.
TDecodedLines LoadTextLines(const std::u16string& path);

// How far a read has come, for a progress display on another thread.
struct TReadProgress {
    std::atomic<std::uint64_t> Done{0};   // bytes read so far
    std::atomic<std::uint64_t> Total{0};  // the file's size
};

// The same, looking at cancel between pieces (ECancelled) and telling
// progress how far it is; either may be null.
TDecodedLines LoadTextLines(const std::u16string& path, const TCancelToken* cancel, TReadProgress* progress);
// The same for a file already opened by that name (read from where it
// stands, at its start); the name is opened again only for a file whose
// later bytes overturn what its first ones said about its encoding.
TDecodedLines LoadTextLines(TFileReader& file, const std::u16string& path, const TCancelToken* cancel,
                            TReadProgress* progress);

// The file read in the given encoding whatever its bytes suggest (the user
// knows better): a mark of that encoding is its mark, any other is text.
// Written back in its format (SaveTextLines), the file keeps its bytes
// wherever the encoding can hold them.
TDecodedLines LoadTextLinesAs(const std::u16string& path, TTextEncoding encoding,
                              const TCancelToken* cancel = nullptr, TReadProgress* progress = nullptr);
// The same for a file already opened by that name. A code page this system
// cannot read raises EReadError.
TDecodedLines LoadTextLinesAs(TFileReader& file, const std::u16string& path, TTextEncoding encoding,
                              const TCancelToken* cancel = nullptr, TReadProgress* progress = nullptr);

// Replaces the list's lines with the file's in one update (one change
// notification, no copies) and returns the encoding found.
TTextEncoding LoadStringsFromFile(TStrings& strings, const std::u16string& path);

// Replaces the list's lines with the given ones in one update.
void AssignLines(TStrings& strings, std::vector<std::u16string>&& lines);

// Every line followed by CR LF, the encoding's mark first; replaces the file
// only when all of it was written.
void SaveTextFile(const std::u16string& path, const std::vector<std::u16string>& lines, TTextEncoding encoding);
void SaveTextFile(const std::u16string& path, const TStrings& lines, TTextEncoding encoding);

// The lines in the file's own format (FileEncoder.h), written in pieces;
// replaces the file only when all of it was written. Raises EUnencodable,
// leaving the file as it was, when a character cannot be held: ask
// FindUnencodable first to offer the user a choice.
void SaveTextLines(const std::u16string& path, const TLineSource& lines, const TTextFormat& format);

} // namespace zw
