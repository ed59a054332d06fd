#include "TextCodec.h"

#include "Utf8Check.h"

#include "AnsiCodePage.h"
#include "base/Strings.h"
#include "base/Unicode.h"

#include <algorithm>
#include <cstring>

namespace zw {

namespace {

constexpr std::string_view kBomUtf8{"\xEF\xBB\xBF", 3};
constexpr std::string_view kBomUtf16LE{"\xFF\xFE", 2};
constexpr std::string_view kBomUtf16BE{"\xFE\xFF", 2};

// Large files are mostly ASCII: copy runs of it without the sequence logic.
std::u16string DecodeUtf8(std::string_view s)
{
    std::u16string out(s.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        char32_t cp;
        size_t len;
        if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))
                cp = 0xFFFD;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF)
                cp = 0xFFFD;
        } else {
            cp = 0xFFFD;
            len = 1;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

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
        out[units] = 0xFFFD;
    return out;
}

std::string EncodeUtf16(std::u16string_view text, bool bigEndian)
{
    std::string out(text.size() * 2, '\0');
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned c = text[k];
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out[2 * k] = bigEndian ? hi : lo;
        out[2 * k + 1] = bigEndian ? lo : hi;
    }
    return out;
}

bool HasLoneSurrogate(std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            ++i;
        else if (c >= 0xD800 && c < 0xE000)
            return true;
    }
    return false;
}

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
    std::string out(ByteOrderMark(encoding));
    out += EncodeText(text, encoding, lossless);
    return out;
}

struct TStringsIndexer {
    const TStrings& List;
    const std::u16string& operator[](size_t i) const { return List.Get(static_cast<int>(i)); }
};

} // namespace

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
    case TTextEncoding::Ansi: break;
    }
    return AnsiToUtf16(bytes);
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
        lines.emplace_back(start, p);
        ++p;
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
    const bool wide = encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
    const char lfHigh = 0, lfLow = '\n';
    for (size_t i = size; i < bytes.size(); ++i) {
        if (!wide) {
            if (bytes[i - 1] == '\n')
                return i;
        } else if (i % 2 == 0) {
            const char first = bytes[i - 2], second = bytes[i - 1];
            if (encoding == TTextEncoding::Utf16LE ? (first == lfLow && second == lfHigh)
                                                   : (first == lfHigh && second == lfLow))
                return i;
        }
    }
    return bytes.size();
}

// The end of the last line feed in bytes[from, end), or 0 when there is none.
size_t LastLineEnd(std::string_view bytes, size_t from, TTextEncoding encoding)
{
    const bool wide = encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
    if (!wide) {
        for (size_t i = bytes.size(); i > from; --i)
            if (bytes[i - 1] == '\n')
                return i;
        return 0;
    }
    const char first = encoding == TTextEncoding::Utf16LE ? '\n' : '\0';
    const char second = encoding == TTextEncoding::Utf16LE ? '\0' : '\n';
    for (size_t i = bytes.size() & ~size_t(1); i >= from + 2 && i >= 2; i -= 2)
        if (bytes[i - 2] == first && bytes[i - 1] == second)
            return i;
    return 0;
}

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
        scanned = used & ~size_t(1);
        return;
    }
    decode(text.substr(0, end));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end));
    used -= end;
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
        if (FUsed < 3)
            return;
        Start();
    }
    TakeWholeLines(FBuffer, FUsed, FScanned, FResult.Encoding,
                   [this](std::string_view lines) { AppendLines(FResult.Lines, DecodeBytes(lines, FResult.Encoding)); });
}

TDecodedText TTextDecoder::Finish()
{
    if (!FStarted)
        Start();
    AppendLines(FResult.Lines, DecodeBytes(std::string_view(FBuffer.data(), FUsed), FResult.Encoding));
    FBuffer.clear();
    FUsed = 0;
    return std::move(FResult);
}

TDecodedLines DecodeLines(std::string_view bytes)
{
    size_t bom = 0;
    const bool utf8 = DetectEncoding(bytes, bom) == TTextEncoding::Ansi && IsUtf8WithoutMark(bytes);
    TLineDecoder decoder(bytes.size(), utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi);
    constexpr size_t kPiece = 1 << 20;
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), kPiece);
        std::memcpy(decoder.Append(n), bytes.data(), n);
        decoder.Commit(n);
        bytes.remove_prefix(n);
    }
    return decoder.Finish();
}

TLineDecoder::TLineDecoder(size_t sizeHint, TTextEncoding unmarked) : FSizeHint(sizeHint), FUnmarked(unmarked) {}

char* TLineDecoder::Append(size_t n)
{
    return Room(FBuffer, FUsed, n);
}

void TLineDecoder::Start()
{
    size_t bom = 0;
    FResult.Encoding = DetectEncoding(std::string_view(FBuffer.data(), FUsed), bom);
    if (bom == 0)
        FResult.Encoding = FUnmarked;
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(bom));
    FUsed -= bom;
    FStarted = true;
    // Every encoding gives at most one code unit per byte, so the text fits
    // the file's size; the line count is a guess that rather errs high.
    const bool wide = FResult.Encoding == TTextEncoding::Utf16LE || FResult.Encoding == TTextEncoding::Utf16BE;
    const size_t bytes = FSizeHint > bom ? FSizeHint - bom : 0;
    FResult.Lines.Reserve(bytes / 20 + 1, wide ? bytes / 2 + 1 : bytes);
}

namespace {

bool IsAscii(std::string_view bytes)
{
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

} // namespace

void TLineDecoder::Decode(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // Bytes below 0x80 are the same characters in UTF-8 and in every ANSI
    // code page: text of nothing else goes to the store as it is.
    const bool eightBit = FResult.Encoding == TTextEncoding::Ansi || FResult.Encoding == TTextEncoding::Utf8;
    if (eightBit && IsAscii(bytes))
        FResult.Lines.AppendText(bytes);
    else
        FResult.Lines.AppendText(DecodeBytes(bytes, FResult.Encoding));
}

void TLineDecoder::Commit(size_t n)
{
    FUsed += n;
    if (!FStarted) {
        if (FUsed < 3)
            return;
        Start();
    }
    TakeWholeLines(FBuffer, FUsed, FScanned, FResult.Encoding, [this](std::string_view lines) { Decode(lines); });
}

TDecodedLines TLineDecoder::Finish()
{
    if (!FStarted)
        Start();
    Decode(std::string_view(FBuffer.data(), FUsed));
    FBuffer = {};
    FUsed = 0;
    FResult.Lines.Close();
    FResult.Lines.Trim();
    return std::move(FResult);
}

std::string EncodeText(std::u16string_view text, TTextEncoding encoding, bool* lossless)
{
    switch (encoding) {
    case TTextEncoding::Utf8:
        if (lossless)
            *lossless = !HasLoneSurrogate(text);
        return Utf16ToUtf8(text);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        if (lossless)
            *lossless = true;
        return EncodeUtf16(text, encoding == TTextEncoding::Utf16BE);
    case TTextEncoding::Ansi: break;
    }
    return Utf16ToAnsi(text, lossless);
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
