#include "TextCodec.h"

#include "AnsiCodePage.h"
#include "ByteEscape.h"
#include "Utf8Check.h"
#include "Utf8Codec.h"
#include "base/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace zw {

namespace {

constexpr std::string_view kBomUtf8{"\xEF\xBB\xBF", 3};
constexpr std::string_view kBomUtf16LE{"\xFF\xFE", 2};
constexpr std::string_view kBomUtf16BE{"\xFE\xFF", 2};

// Five bytes give two units and, for the byte left over, one escape, so the odd byte is not lost.
std::u16string DecodeUtf16(std::string_view s, bool bigEndian)
{
    const size_t units = s.size() / 2;
    std::u16string out(units + (s.size() % 2), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t k = 0; k < units; ++k) {
        const unsigned a = p[2 * k], b = p[2 * k + 1];
        out[k] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    if (s.size() % 2)
        out[units] = EscapeByte(p[s.size() - 1]);
    return out;
}

// Writes behind what out already holds, such as a byte-order mark.
void AppendUtf16(std::u16string_view text, bool bigEndian, std::string& out)
{
    const size_t at = out.size();
    out.resize(at + text.size() * 2);
    char* o = out.data() + at;
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned c = text[k];
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        o[2 * k] = bigEndian ? hi : lo;
        o[2 * k + 1] = bigEndian ? lo : hi;
    }
}

// Joins the first count lines and encodes them in one go. Lines needs only an operator[] whose
// result has size() and converts to a string view, so a vector and TStringsIndexer both serve.
template <class Lines>
std::string EncodeJoined(const Lines& lines, size_t count, TTextEncoding encoding, bool* lossless)
{
    size_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += lines[i].size() + 2;
    std::u16string text;
    text.reserve(total);
    for (size_t i = 0; i < count; ++i) {
        text += lines[i];
        text += u"\r\n";
    }
    // The mark goes in first and EncodeText appends to it. The indices in missing are gathered
    // only when the caller asks for lossless.
    std::string out(ByteOrderMark(encoding));
    std::vector<size_t> missing;
    EncodeText(text, encoding, out, lossless ? &missing : nullptr);
    if (lossless)
        *lossless = missing.empty();
    return out;
}

// A code page's codec; only an available one can have been chosen
// (LoadTextLinesAs refuses the others).
const TAnsiCodec& ChosenCodec(TTextEncoding encoding)
{
    const TAnsiCodec* codec = CodePageCodec(CodePageOf(encoding));
    if (!codec)
        throw std::logic_error("a code page without a codec");
    return *codec;
}

// Lets EncodeJoined index a TStrings by size_t. It holds a reference, so the list must outlive it.
struct TStringsIndexer {
    const TStrings& List;
    const std::u16string& operator[](size_t i) const { return List.Get(static_cast<int>(i)); }
};

} // namespace

// Sets bomLength on every path. The three marks differ in their first byte, so the order of the
// tests does not matter.
TTextEncoding DetectEncoding(std::string_view bytes, size_t& bomLength)
{
    if (bytes.starts_with(kBomUtf8)) {
        bomLength = kBomUtf8.size();
        return TTextEncoding::Utf8;
    }
    if (bytes.starts_with(kBomUtf16LE)) {
        bomLength = kBomUtf16LE.size();
        return TTextEncoding::Utf16LE;
    }
    if (bytes.starts_with(kBomUtf16BE)) {
        bomLength = kBomUtf16BE.size();
        return TTextEncoding::Utf16BE;
    }
    bomLength = 0;
    return TTextEncoding::Ansi;
}

std::string_view ByteOrderMark(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8: return kBomUtf8;
    case TTextEncoding::Utf16LE: return kBomUtf16LE;
    case TTextEncoding::Utf16BE: return kBomUtf16BE;
    case TTextEncoding::Ansi: break;
    }
    return {};
}

std::u16string DecodeBytes(std::string_view bytes, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8: return DecodeUtf8(bytes);
    case TTextEncoding::Utf16LE: return DecodeUtf16(bytes, false);
    case TTextEncoding::Utf16BE: return DecodeUtf16(bytes, true);
    case TTextEncoding::Ansi: return AnsiToUtf16(bytes);
    }
    std::u16string out;
    ChosenCodec(encoding).Decode(bytes, out);
    return out;
}

namespace {

// Appends the lines of text; a break at its very end gives no extra line.
void AppendLines(std::vector<std::u16string>& lines, std::u16string_view text)
{
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    const char16_t* start = p;
    while (p != end) {
        const char16_t c = *p;
        if (c != u'\r' && c != u'\n') {
            ++p;
            continue;
        }
        // An empty range is stored as well: "a\n\nb" gives "a", "" and "b".
        lines.emplace_back(start, p);
        ++p;
        // CR LF is one break only when both stand in the same text, which is why pieces are cut
        // after a line feed and not after a CR. LF CR counts as two breaks.
        if (c == u'\r' && p != end && *p == u'\n')
            ++p;
        start = p;
    }
    if (start != end)
        lines.emplace_back(start, end);
}

// Length of the next piece of at least `size` bytes that ends right after a
// line feed (or at the end): no character and no CR LF pair straddles two
// pieces, in any of the encodings.
size_t PieceLength(std::string_view bytes, size_t size, TTextEncoding encoding)
{
    if (bytes.size() <= size)
        return bytes.size();
    const bool wide = IsUtf16(encoding);
    const char lfHigh = 0, lfLow = '\n';
    // i is the length of the piece being tried, so the search starts with the line feed that would
    // end a piece of exactly size bytes. For UTF-16 size must be at least 2, as two bytes before i
    // are read.
    for (size_t i = size; i < bytes.size(); ++i) {
        if (!wide) {
            if (bytes[i - 1] == '\n')
                return i;
        } else if (i % 2 == 0) {
            // Only even offsets are tried, since a line feed's two bytes can also turn up across
            // two units: in UTF-16 LE, U+0A00 U+0100 is 00 0A 00 01, with 0A 00 in the middle.
            const char first = bytes[i - 2], second = bytes[i - 1];
            if (encoding == TTextEncoding::Utf16LE ? (first == lfLow && second == lfHigh)
                                                   : (first == lfHigh && second == lfLow))
                return i;
        }
    }
    // Text without a further line feed, such as one with lone CRs only, becomes a single piece,
    // however long.
    return bytes.size();
}

// The end of the last line feed in bytes[from, end), or 0 when there is none.
size_t LastLineEnd(std::string_view bytes, size_t from, TTextEncoding encoding)
{
    if (!IsUtf16(encoding)) {
        for (size_t i = bytes.size(); i > from; --i)
            if (bytes[i - 1] == '\n')
                return i;
        return 0;
    }
    const char first = encoding == TTextEncoding::Utf16LE ? '\n' : '\0';
    const char second = encoding == TTextEncoding::Utf16LE ? '\0' : '\n';
    // The mask leaves out half a unit at the end, so 7 bytes are searched from 6 downwards. from
    // has to be even to keep the steps on whole units.
    for (size_t i = bytes.size() & ~size_t(1); i >= from + 2 && i >= 2; i -= 2)
        if (bytes[i - 2] == first && bytes[i - 1] == second)
            return i;
    return 0;
}

// Counts raw bytes, so in UTF-16 it also counts 0x0A as half of another character, and it misses
// lone CRs. That is good enough for reserving room, which is its one use here.
size_t CountLineFeeds(std::string_view bytes)
{
    size_t n = 0;
    for (const char c : bytes)
        n += c == '\n';
    return n;
}

} // namespace

std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    // CR LF is counted twice, which only reserves more than needed; the extra one is for a last
    // line without a break.
    size_t breaks = 0;
    for (const char16_t c : text)
        breaks += (c == u'\n') | (c == u'\r');
    lines.reserve(breaks + 1);
    AppendLines(lines, text);
    return lines;
}

TDecodedText DecodeText(std::string_view bytes)
{
    size_t bom = 0;
    TDecodedText result;
    result.Encoding = DetectEncoding(bytes, bom);
    bytes.remove_prefix(bom);
    // Decoding piece by piece keeps only the lines in memory, never a copy
    // of the whole text as well.
    result.Lines.reserve(CountLineFeeds(bytes) + 1);
    constexpr size_t kPiece = 256 * 1024;
    while (!bytes.empty()) {
        // PieceLength gives at least one byte for text that is not empty, so the loop comes to an
        // end.
        const size_t n = PieceLength(bytes, kPiece, result.Encoding);
        AppendLines(result.Lines, DecodeBytes(bytes.substr(0, n), result.Encoding));
        bytes.remove_prefix(n);
    }
    return result;
}

namespace {

// Room for n more bytes after the used ones of a decoder's buffer.
char* Room(TBuffer<char>& buffer, size_t used, size_t n)
{
    // The buffer only grows here. Growing may move it, so the pointer returned holds good only
    // until the buffer next changes.
    if (buffer.size() < used + n)
        buffer.resize(used + n);
    return buffer.data() + used;
}

// Hands the whole lines that have arrived to decode and keeps the rest. A
// line feed ends every character in every encoding, so no character is
// ever cut in two; a line longer than what has arrived is searched only in
// its new part next time.
template <class Decode>
void TakeWholeLines(TBuffer<char>& buffer, size_t& used, size_t& scanned, TTextEncoding encoding, Decode&& decode)
{
    const std::string_view text(buffer.data(), used);
    const size_t end = LastLineEnd(text, scanned, encoding);
    if (end == 0) {
        // Rounded down to a whole UTF-16 unit: after 7 bytes the next search starts at 6, so a
        // line feed of which only the first byte has arrived is still found. In the other
        // encodings this costs at most one byte searched twice.
        scanned = used & ~size_t(1);
        return;
    }
    // The view points into buffer, so decode has to be done with it before the erase moves the
    // rest to the front.
    decode(text.substr(0, end));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end));
    used -= end;
    // Offsets have shifted with the erase, so the search starts again at the front.
    scanned = 0;
}

} // namespace

char* TTextDecoder::Append(size_t n)
{
    return Room(FBuffer, FUsed, n);
}

void TTextDecoder::Start()
{
    size_t bom = 0;
    FResult.Encoding = DetectEncoding(std::string_view(FBuffer.data(), FUsed), bom);
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(bom));
    FUsed -= bom;
    FStarted = true;
}

void TTextDecoder::Commit(size_t n)
{
    FUsed += n;
    if (!FStarted) {
        // Three bytes is the longest mark. Deciding on EF BB alone would take a marked UTF-8 text
        // for ANSI.
        if (FUsed < 3)
            return;
        Start();
    }
    TakeWholeLines(FBuffer, FUsed, FScanned, FResult.Encoding,
                   [this](std::string_view lines) { AppendLines(FResult.Lines, DecodeBytes(lines, FResult.Encoding)); });
}

TDecodedText TTextDecoder::Finish()
{
    // A text of fewer than three bytes gets its encoding here; FF FE alone gives UTF-16 LE and no
    // lines.
    if (!FStarted)
        Start();
    AppendLines(FResult.Lines, DecodeBytes(std::string_view(FBuffer.data(), FUsed), FResult.Encoding));
    FBuffer.clear();
    FUsed = 0;
    // A decoder serves one text: the result is moved out and FStarted stays set.
    return std::move(FResult);
}

TDecodedLines DecodeLines(std::string_view bytes)
{
    size_t bom = 0;
    // The whole text is checked for UTF-8 only when it has no mark, as a mark settles the
    // encoding.
    const bool utf8 = DetectEncoding(bytes, bom) == TTextEncoding::Ansi && IsUtf8WithoutMark(bytes);
    TLineDecoder decoder(bytes.size(), utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi);
    constexpr size_t kPiece = 1 << 20;
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), kPiece);
        // A piece may end inside a character; the decoder holds such bytes back until a line feed
        // or Finish.
        std::memcpy(decoder.Append(n), bytes.data(), n);
        decoder.Commit(n);
        bytes.remove_prefix(n);
    }
    return decoder.Finish();
}

TLineDecoder::TLineDecoder(size_t sizeHint, TTextEncoding unmarked) : FSizeHint(sizeHint), FUnmarked(unmarked) {}

TLineDecoder TLineDecoder::Forced(size_t sizeHint, TTextEncoding encoding)
{
    TLineDecoder decoder(sizeHint, encoding);
    decoder.FForced = true;
    return decoder;
}

char* TLineDecoder::Append(size_t n)
{
    return Room(FBuffer, FUsed, n);
}

void TLineDecoder::Start()
{
    size_t bom = 0;
    TTextFormat& format = FResult.Format;
    format.Encoding = DetectEncoding(std::string_view(FBuffer.data(), FUsed), bom);
    if (FForced && format.Encoding != FUnmarked)
        bom = 0;
    format.Mark = bom > 0;
    if (!format.Mark)
        format.Encoding = FUnmarked;
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(bom));
    FUsed -= bom;
    FStarted = true;
    // Every encoding gives at most one code unit per byte, so the text fits
    // the file's size; the line count is a guess that rather errs high.
    const bool wide = IsUtf16(format.Encoding);
    const size_t bytes = FSizeHint > bom ? FSizeHint - bom : 0;
    FResult.Lines.Reserve(bytes / 20 + 1, wide ? bytes / 2 + 1 : bytes);
}

namespace {

// Gathers the bits of all bytes and tests the top one once, so there is no branch per byte.
bool IsAscii(std::string_view bytes)
{
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// Where the first byte of 0x80 or above is, or npos.
size_t FirstHighByte(std::string_view bytes, size_t from)
{
    for (; from + 8 <= bytes.size(); from += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + from, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; from < bytes.size(); ++from)
        if (static_cast<unsigned char>(bytes[from]) >= 0x80)
            return from;
    return std::string_view::npos;
}

// The end of the line that holds byte at: right after its line feed.
size_t LineEndAfter(std::string_view bytes, size_t at)
{
    const size_t lf = bytes.find('\n', at);
    return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

} // namespace

void TLineDecoder::Decode(std::string_view bytes)
{
    // Bytes below 0x80 are the same characters in UTF-8 and in every ANSI
    // code page: lines of nothing else go to the store as they are, and only
    // the lines around the others are decoded. A line feed ends a character
    // in each of those encodings, so text cut after one decodes alike.
    const TTextEncoding encoding = FResult.Format.Encoding;
    if (IsUtf16(encoding)) {
        if (!bytes.empty())
            FResult.Lines.AppendText(DecodeBytes(bytes, encoding));
        return;
    }
    // Lines of plain bytes between two decoded ones that are fewer than this
    // are decoded with them: a call and a string for each line would cost
    // more than decoding them.
    constexpr size_t kPlainRun = 4096;
    while (!bytes.empty()) {
        size_t high = FirstHighByte(bytes, 0);
        if (high == std::string_view::npos) {
            FResult.Lines.AppendText(bytes);
            return;
        }
        const size_t lf = bytes.rfind('\n', high);
        const size_t start = lf == std::string_view::npos ? 0 : lf + 1;
        if (start > 0)
            FResult.Lines.AppendText(bytes.substr(0, start));
        size_t end = LineEndAfter(bytes, high);
        while (end < bytes.size() && (high = FirstHighByte(bytes, end)) != std::string_view::npos &&
               high - end < kPlainRun)
            end = LineEndAfter(bytes, high);
        FResult.Lines.AppendText(DecodeBytes(bytes.substr(start, end - start), encoding));
        bytes.remove_prefix(end);
    }
}

void TLineDecoder::Commit(size_t n)
{
    FUsed += n;
    if (!FStarted) {
        if (FUsed < 3)
            return;
        Start();
    }
    TakeWholeLines(FBuffer, FUsed, FScanned, FResult.Format.Encoding,
                   [this](std::string_view lines) { Decode(lines); });
    TakeLongLine();
}

void TLineDecoder::TakeLongLine()
{
    // A line without its end yet, already long: the part of it that cannot
    // be the middle of a character goes to the store now (it keeps the line
    // open), so that a line of any size is never held as bytes and as text
    // at once. Bytes below 0x80 never are: all of the part when all of it
    // is, and in UTF-8 everything up to the last of them.
    constexpr size_t kLong = size_t(1) << 20;
    const TTextEncoding encoding = FResult.Format.Encoding;
    if (FUsed < kLong || IsUtf16(encoding))
        return;
    const std::string_view text(FBuffer.data(), FUsed);
    size_t cut = 0;
    if (IsAscii(text)) {
        cut = FUsed;
    } else if (encoding == TTextEncoding::Utf8) {
        for (size_t i = FUsed; i > 0 && cut == 0; --i)
            if (static_cast<unsigned char>(text[i - 1]) < 0x80)
                cut = i;
    }
    if (cut == 0)
        return;
    Decode(text.substr(0, cut));
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(cut));
    FUsed -= cut;
    FScanned = 0;
}

TDecodedLines TLineDecoder::Finish()
{
    if (!FStarted)
        Start();
    TTextFormat& format = FResult.Format;
    // Has to be read before FUsed is reset. The mark and the whole lines taken earlier were even
    // in length, so the rest is odd exactly when the file is.
    format.OddLastByte = IsUtf16(format.Encoding) && FUsed % 2 != 0;
    Decode(std::string_view(FBuffer.data(), FUsed));
    FBuffer = {};
    FUsed = 0;
    TLineStore& lines = FResult.Lines;
    lines.Close();
    lines.Trim();
    // The test for an empty store comes first because Count() - 1 names no line there.
    format.FinalLineEnd = !lines.Empty() && lines.End(lines.Count() - 1) != TLineEnd::None;
    format.MostCommon = TLineEnd::CrLf;
    for (const TLineEnd end : {TLineEnd::Lf, TLineEnd::Cr})
        if (lines.EndCount(end) > lines.EndCount(format.MostCommon))
            format.MostCommon = end;
    return std::move(FResult);
}

void EncodeText(std::u16string_view text, TTextEncoding encoding, std::string& out, std::vector<size_t>* missing)
{
    switch (encoding) {
    case TTextEncoding::Utf8: EncodeUtf8(text, out, missing); return;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: AppendUtf16(text, encoding == TTextEncoding::Utf16BE, out); return;
    case TTextEncoding::Ansi: EncodeAnsi(text, out, missing); return;
    }
    ChosenCodec(encoding).Encode(text, out, missing);
}

std::string EncodeText(std::u16string_view text, TTextEncoding encoding, bool* lossless)
{
    std::string out;
    std::vector<size_t> missing;
    EncodeText(text, encoding, out, lossless ? &missing : nullptr);
    if (lossless)
        *lossless = missing.empty();
    return out;
}

std::string EncodeLines(const std::vector<std::u16string>& lines, TTextEncoding encoding, bool* lossless)
{
    return EncodeJoined(lines, lines.size(), encoding, lossless);
}

std::string EncodeLines(const TStrings& lines, TTextEncoding encoding, bool* lossless)
{
    return EncodeJoined(TStringsIndexer{lines}, static_cast<size_t>(lines.Count()), encoding, lossless);
}

} // namespace zw
