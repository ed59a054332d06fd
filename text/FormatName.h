#pragma once
// A file's format in a few words, as the window shows it beside each name:
// its encoding (with its mark) and its line ends, "UTF-8 BOM · CRLF".

#include "TextCodec.h"

#include <string>

namespace zw {

// The encoding's own name: "ANSI", "UTF-8", "UTF-16 LE", "UTF-16 BE", or a
// code page's number after "CP" ("CP1251").
std::u16string EncodingName(TTextEncoding encoding);

// "CRLF", "LF" or "CR" when every line that has an end has that one,
// "Mixed" when they differ, empty when no line has an end.
std::u16string LineEndsName(const TLineStore& lines);

// The encoding (" BOM" after it when the file starts with its mark), then
// " · " and the line ends when any line has one. Empty for an empty file:
// it has neither.
std::u16string FormatName(const TTextFormat& format, const TLineStore& lines);

} // namespace zw
