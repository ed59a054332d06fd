#pragma once
// The file name histories ("left.dat", "right.dat"): one entry per line, in
// the encoding the file was found in as long as that keeps every name.

#include "TextCodec.h"

#include <string>
#include <vector>

namespace zw {

class TStrings;

struct THistory {
    std::vector<std::u16string> Entries;
    // The encoding to write back in if it holds every entry: the one the file
    // was read in, the ANSI code page when there was no file.
    TTextEncoding Encoding = TTextEncoding::Ansi;
};

// A missing file gives an empty history; one that exists but cannot be read
// raises EFOpenError / EReadError.
THistory LoadHistory(const std::u16string& path);

// Every entry followed by CR LF, the encoding's mark first; an empty history
// is an empty file. Loading gives back exactly these entries: when the given
// encoding cannot promise that (the ANSI code page lacks a character, or the
// first bytes would read as a byte-order mark; UTF-8 cannot carry a lone
// surrogate), the file is written as UTF-8 with its mark, or failing that as
// UTF-16 LE with its mark. Replaces the file only when all of it was written.
void SaveHistory(const std::u16string& path, const TStrings& entries, TTextEncoding encoding);
void SaveHistory(const std::u16string& path, const std::vector<std::u16string>& entries, TTextEncoding encoding);

} // namespace zw
