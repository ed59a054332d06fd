#pragma once
// Text files as the program reads and writes them: a byte-order mark selects
// UTF-8, UTF-16 LE or UTF-16 BE, anything else is the ANSI code page (or a
// code page the user chose); lines
// end at CR LF, a lone CR or a lone LF. Bytes that are not valid in the
// encoding are kept as escapes (ByteEscape.h). A file read into a line store
// keeps its format (TTextFormat) and each line its own end, and can be
// written back byte for byte (FileEncoder.h); lists of lines are written
// with CR LF.

#include "base/LineStore.h"
#include "base/Uninitialized.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TStrings;

// An encoding is a Windows code page identifier: Ansi (0) is the system's
// ANSI code page, the others name theirs, and any other value is that code
// page (an ASCII-compatible one of at most two bytes a character, which
// AnsiCodePage.h reads and writes, e.g. 1251 or 28591).
enum class TTextEncoding : std::uint16_t { Ansi = 0, Utf16LE = 1200, Utf16BE = 1201, Utf8 = 65001 };

constexpr bool IsUtf16(TTextEncoding e) { return e == TTextEncoding::Utf16LE || e == TTextEncoding::Utf16BE; }
constexpr TTextEncoding CodePageEncoding(std::uint16_t codePage) { return static_cast<TTextEncoding>(codePage); }
// The code page of an encoding that is neither the ANSI code page nor a
// Unicode one; 0 for those.
constexpr std::uint16_t CodePageOf(TTextEncoding e)
{
    using enum TTextEncoding;
    return e == Ansi || e == Utf8 || IsUtf16(e) ? 0 : static_cast<std::uint16_t>(e);
}

// How a file's text was laid out in bytes: with each line's own end (kept by
// the line store) all it takes to write the file back as it was.
struct TTextFormat {
    TTextEncoding Encoding = TTextEncoding::Ansi;
    bool Mark = false;  // the encoding's byte-order mark came first
    // The end most lines had (ties go to CR LF, then LF): what lines without
    // an end of their own get. CR LF when no line had one.
    TLineEnd MostCommon = TLineEnd::CrLf;
    bool FinalLineEnd = false;  // the last line had an end
    // UTF-16 only: the file ended in a single byte, which is the last line's
    // last character, as an escape (ByteEscape.h).
    bool OddLastByte = false;
    friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

struct TDecodedText {
    std::vector<std::u16string> Lines;
    TTextEncoding Encoding = TTextEncoding::Ansi;
};

// The encoding named by a leading byte-order mark (Ansi when there is none)
// and the mark's length in bytes.
TTextEncoding DetectEncoding(std::string_view bytes, size_t& bomLength);

std::string_view ByteOrderMark(TTextEncoding encoding);

// Bytes after the mark to UTF-16. Malformed input never throws: bytes of
// broken UTF-8, bytes the ANSI code page does not map and a dangling odd
// byte of UTF-16 become escapes (ByteEscape.h).
std::u16string DecodeBytes(std::string_view bytes, TTextEncoding encoding);

// A break at the very end gives no extra empty line; empty text gives none.
std::vector<std::u16string> SplitLines(std::u16string_view text);

TDecodedText DecodeText(std::string_view bytes);

// The same decoding for a text that arrives in chunks (a file being read):
// complete lines are decoded as they arrive, so only the lines themselves
// are ever held, never the whole text as well.
class TTextDecoder {
public:
    // Room for up to n more bytes; Commit says how many were put there.
    char* Append(size_t n);
    void Commit(size_t n);
    void ReserveLines(size_t n) { FResult.Lines.reserve(n); }
    TDecodedText Finish();

private:
    void Start();
    TBuffer<char> FBuffer;
    size_t FUsed = 0;     // bytes of FBuffer holding text
    size_t FScanned = 0;  // bytes already searched for a line feed
    bool FStarted = false;
    TDecodedText FResult;
};

// Decoding straight into a line store: the file's text is held once, as the
// lines, and never as a string per line or as a whole decoded text.
struct TDecodedLines {
    TLineStore Lines;  // each with its own end
    TTextFormat Format;
};

// A text without a mark is UTF-8 when all of it is (see Utf8Check.h), else
// in the ANSI code page.
TDecodedLines DecodeLines(std::string_view bytes);

class TLineDecoder {
public:
    // sizeHint: the expected number of bytes (a file's size), to reserve
    // once; unmarked: how a text without a byte-order mark is read.
    explicit TLineDecoder(size_t sizeHint = 0, TTextEncoding unmarked = TTextEncoding::Ansi);
    // Reads every text in the given encoding, whatever mark it starts with:
    // a mark of that encoding is still taken as its mark, any other leading
    // bytes are text, so that the text written back gives those bytes again.
    static TLineDecoder Forced(size_t sizeHint, TTextEncoding encoding);
    // Room for up to n more bytes; Commit says how many were put there.
    char* Append(size_t n);
    void Commit(size_t n);
    TDecodedLines Finish();

private:
    void Start();
    void Decode(std::string_view bytes);
    void TakeLongLine();
    TBuffer<char> FBuffer;
    size_t FUsed = 0;
    size_t FScanned = 0;
    bool FStarted = false;
    size_t FSizeHint = 0;
    TTextEncoding FUnmarked = TTextEncoding::Ansi;
    bool FForced = false;
    TDecodedLines FResult;
};

// The mark (if the encoding has one), then every line followed by CR LF.
// When lossless is given it tells whether every character survived (the
// ANSI code page can lose characters it lacks, UTF-8 lone surrogates that
// are no escapes).
std::string EncodeLines(const std::vector<std::u16string>& lines, TTextEncoding encoding, bool* lossless = nullptr);
std::string EncodeLines(const TStrings& lines, TTextEncoding encoding, bool* lossless = nullptr);

// Text already joined (breaks included), without a mark.
std::string EncodeText(std::u16string_view text, TTextEncoding encoding, bool* lossless = nullptr);

// Appends the text's bytes to out. A character the encoding cannot hold is
// written as a stand-in ('?', or U+FFFD in UTF-8) and its index goes to
// missing (when given).
void EncodeText(std::u16string_view text, TTextEncoding encoding, std::string& out, std::vector<size_t>* missing);

} // namespace zw
