#pragma once
// Lines back to a file's bytes in the file's own format: its encoding and
// mark, each line's own end, the final line end or its absence, an odd last
// byte of UTF-16. A file read into a line store and written back unchanged
// gives the very bytes it was read from. A line without an end of its own (a
// new line) gets the file's most common end; the last line has an end only
// when the file's last line had one.
//
// Nothing is ever written in place of a character the encoding cannot hold
// (the ANSI code page lacks it, or it is a lone surrogate in UTF-8 that is
// no escape): such characters are reported, so that the caller can ask the
// user what to do. Files are written by SaveTextLines (TextFile.h).

#include "TextCodec.h"
#include "base/Exception.h"
#include "base/LineStore.h"

#include <concepts>
#include <optional>
#include <string>
#include <vector>

namespace zw {

// Lines with their own ends, as a line store holds them.
template <class Lines>
concept LinesWithEnds = requires(const Lines& lines, size_t i) {
    { lines.Count() } -> std::convertible_to<size_t>;
    { lines[i] } -> std::convertible_to<TLineText>;
    { lines.End(i) } -> std::same_as<TLineEnd>;
};

// A view of lines to write, each with its text and its end: a line store
// (or anything like one), or a list of strings, which have no ends of their
// own. The lines must outlive the view.
class TLineSource {
public:
    TLineSource(const std::vector<std::u16string>& lines);
    template <LinesWithEnds Lines>
    TLineSource(const Lines& lines)
        : FLines(&lines), FCount(lines.Count()),
          FText([](const void* l, size_t i) { return TLineText(static_cast<const Lines*>(l)->operator[](i)); }),
          FEnd([](const void* l, size_t i) { return static_cast<const Lines*>(l)->End(i); })
    {
    }

    size_t Count() const { return FCount; }
    TLineText Text(size_t line) const { return FText(FLines, line); }
    TLineEnd End(size_t line) const { return FEnd(FLines, line); }

private:
    const void* FLines;
    size_t FCount;
    TLineText (*FText)(const void*, size_t);
    TLineEnd (*FEnd)(const void*, size_t);
};

// A character that the encoding cannot hold: where it is (both from 0, the
// column in UTF-16 units) and what it is (a code point).
struct TUnencodable {
    size_t Line = 0;
    size_t Column = 0;
    char32_t Character = 0;
    friend bool operator==(const TUnencodable&, const TUnencodable&) = default;
};

// Raised instead of writing a line that holds characters the encoding
// cannot hold; Characters lists that line's.
class EUnencodable : public EWriteError {
public:
    EUnencodable(TTextEncoding encoding, std::vector<TUnencodable> characters);
    const std::vector<TUnencodable>& Characters() const { return FCharacters; }

private:
    std::vector<TUnencodable> FCharacters;
};

// The characters of the lines that the encoding cannot hold, in order, at
// most `most` of them.
std::vector<TUnencodable> FindUnencodable(const TLineSource& lines, TTextEncoding encoding, size_t most = 100);

// The file's bytes; nothing when a character cannot be held (those go to
// unencodable when given, at most 100 of them).
std::optional<std::string> EncodeFile(const TLineSource& lines, const TTextFormat& format,
                                      std::vector<TUnencodable>* unencodable = nullptr);

// The same in pieces of about a mebibyte, for WriteFileSafely (FileAccess.h):
// a large file's bytes never exist whole.
class TFileEncoder {
public:
    TFileEncoder(const TLineSource& lines, const TTextFormat& format);
    // Puts the next piece into piece (replacing what it held); false once
    // all was given. Raises EUnencodable at the first line that holds a
    // character the encoding cannot hold.
    bool Next(std::string& piece);

private:
    TLineSource FLines;
    TTextFormat FFormat;
    size_t FNext = 0;
    bool FStarted = false;
};

// The bytes of one line as its file holds them: its text and its own end
// (none for the last line of a file that ends without one; the file's most
// common end for a line without an end of its own). The mark belongs to no
// line. Characters that cannot be held are written as stand-ins ('?', or
// U+FFFD in UTF-8) and listed in unencodable (when given).
std::string LineBytes(const TLineSource& lines, size_t line, const TTextFormat& format,
                      std::vector<TUnencodable>* unencodable = nullptr);

} // namespace zw
