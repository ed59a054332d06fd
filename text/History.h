#pragma once
// The file name histories ("left.dat", "right.dat"): one entry per line, in
// the encoding the file was found in.

#include "TextCodec.h"

#include <string>
#include <vector>

namespace zw {

class TStrings;

struct THistory {
    std::vector<std::u16string> Entries;
    // The encoding to write back: the one the file was read in, the ANSI code
    // page when there was no file.
    TTextEncoding Encoding = TTextEncoding::Ansi;
};

// A missing file gives an empty history; one that exists but cannot be read
// raises EFOpenError / EReadError.
THistory LoadHistory(const std::u16string& path);

// Every entry followed by CR LF, the read encoding's mark first; an empty
// history is an empty file. When the ANSI code page cannot hold an entry the
// file is written as UTF-8 with its mark instead, which reading recognises,
// so no name is lost. Replaces the file only when all of it was written.
void SaveHistory(const std::u16string& path, const TStrings& entries, TTextEncoding encoding);
void SaveHistory(const std::u16string& path, const std::vector<std::u16string>& entries, TTextEncoding encoding);

} // namespace zw
