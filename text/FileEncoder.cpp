/*
 * Turns lines into a file's bytes and finds the characters an encoding cannot hold. One writer
 * handles a single line at a time, appending its bytes and noting the indices that failed; whole
 * files, pieces, single lines and the search all use it. The indices are then turned into
 * positions and code points, which go to the caller as a list or inside an exception. The writer
 * only refers to the lines and the format, so both must outlive it.
 */
#include "FileEncoder.h"

#include "base/Decimal.h"
#include "ByteEscape.h"
#include "FormatName.h"
#include "base/Unicode.h"

#include <algorithm>

namespace zw {

namespace {

// A piece of a file being written in pieces: large enough that the writing
// costs little a call, small enough to be nothing beside the lines.
constexpr size_t kPiece = 1 << 20;

std::string_view EndBytes(TLineEnd end, TTextEncoding encoding)
{
    using namespace std::string_view_literals;
    // The tables are indexed by the enum's value, so their order must follow TLineEnd. The sv
    // suffix keeps the zero bytes: as a plain C string, "\0\n" would end before its first byte.
    static constexpr std::string_view kBytes[] = {""sv, "\r\n"sv, "\n"sv, "\r"sv};
    static constexpr std::string_view kLE[] = {""sv, "\r\0\n\0"sv, "\n\0"sv, "\r\0"sv};
    static constexpr std::string_view kBE[] = {""sv, "\0\r\0\n"sv, "\0\n"sv, "\0\r"sv};
    const auto k = static_cast<size_t>(end);
    switch (encoding) {
    case TTextEncoding::Utf16LE: return kLE[k];
    case TTextEncoding::Utf16BE: return kBE[k];
    case TTextEncoding::Ansi:
    case TTextEncoding::Utf8: break;
    }
    return kBytes[k];
}

TLineEnd WrittenEnd(const TLineSource& lines, size_t line, const TTextFormat& format)
{
    // Comes first because the format overrules the line here: a last line loses even an end of its
    // own when the file is to finish without one.
    if (line + 1 == lines.Count() && !format.FinalLineEnd)
        return TLineEnd::None;
    if (const TLineEnd own = lines.End(line); own != TLineEnd::None)
        return own;
    return format.MostCommon != TLineEnd::None ? format.MostCommon : TLineEnd::CrLf;
}

bool IsAscii(const unsigned char* p, size_t n)
{
    // The high bit of any byte survives the OR: 0x41 and 0xE9 give 0xE9, which is not below 0x80.
    // An empty run passes as ASCII.
    unsigned char all = 0;
    for (size_t i = 0; i < n; ++i)
        all |= p[i];
    return all < 0x80;
}

// Encodes lines one after the other; holds a line's units when the store
// has it a byte a unit.
class TLineWriter {
public:
    TLineWriter(const TLineSource& lines, const TTextFormat& format) : FLines(lines), FFormat(format) {}

    // The line's text, then its end, appended to out; the indices of the
    // characters that cannot be held go to missing.
    void Append(size_t line, std::string& out, std::vector<size_t>& missing, bool withEnd = true)
    {
        const TTextEncoding encoding = FFormat.Encoding;
        const TLineText text = FLines.Text(line);
        std::u16string_view units;
        if (text.Wide()) {
            units = {text.Units(), text.size()};
        } else if (!IsUtf16(encoding) && IsAscii(text.Bytes(), text.size())) {
            // ASCII bytes are the same in these encodings and are copied as they are. The units
            // stay empty, so the encoder below adds nothing.
            out.append(reinterpret_cast<const char*>(text.Bytes()), text.size());
        } else {
            // The buffer is kept between lines to save allocations; the view into it holds only
            // until the next line is appended.
            FUnits.resize(text.size());
            text.CopyTo(FUnits.data());
            units = FUnits;
        }
        // The odd last byte of UTF-16 is the last unit of the last line.
        const bool oddByte = FFormat.OddLastByte && IsUtf16(encoding) && !FFormat.FinalLineEnd &&
                             line + 1 == FLines.Count() && !units.empty() && IsEscapedByte(units.back());
        // Encoding this unit would write two bytes where the file had one. It is held back and its
        // single byte added afterwards: "A" and a stray 0x42 in little endian give 41 00 42. No
        // line end follows, as the condition requires a file without a final one.
        if (oddByte)
            units.remove_suffix(1);
        EncodeText(units, encoding, out, &missing);
        if (oddByte)
            out += static_cast<char>(EscapedByte(text[text.size() - 1]));
        if (withEnd)
            out += EndBytes(WrittenEnd(FLines, line, FFormat), encoding);
    }

private:
    const TLineSource& FLines;
    const TTextFormat& FFormat;
    std::u16string FUnits;
};

// Adds the line's characters at those indices to `to`, up to `most` in all;
// a surrogate pair is one character (an encoder gives its first index, or
// both).
void Report(std::vector<TUnencodable>& to, size_t line, TLineText text, const std::vector<size_t>& missing,
            size_t most)
{
    for (size_t k = 0; k < missing.size() && to.size() < most; ++k) {
        const size_t column = missing[k];
        char32_t c = text[column];
        if (column + 1 < text.size() && IsHighSurrogate(text[column]) && IsLowSurrogate(text[column + 1])) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[column + 1] - 0xDC00);
            // When the encoder listed both halves, the second index is skipped so that the pair is
            // reported once.
            if (k + 1 < missing.size() && missing[k + 1] == column + 1)
                ++k;
        }
        to.push_back({line, column, c});
    }
}

std::u16string CodePointName(char32_t c)
{
    std::u16string s;
    // Four digits up to U+FFFF and six above, padded with zeros: 0xE9 becomes U+00E9 and 0x1F600
    // becomes U+01F600.
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        s += u"0123456789ABCDEF"[(c >> shift) & 0xF];
    return u"U+" + s;
}

std::u16string UnencodableText(TTextEncoding encoding, const std::vector<TUnencodable>& characters)
{
    std::u16string s = u"Die Kodierung ";
    s += EncodingName(encoding);
    s += u" kann nicht alle Zeichen aufnehmen:";
    for (const TUnencodable& c : characters) {
        // Comparing addresses singles out the first element, which gets a blank instead of a
        // comma. Positions are kept from 0 and shown from 1.
        s += (&c == characters.data() ? u" " : u", ") + CodePointName(c.Character);
        s += u" in Zeile " + Decimal(c.Line + 1) + u", Spalte " + Decimal(c.Column + 1);
    }
    s += u'.';
    return s;
}

} // namespace

// Lambdas without captures become plain function pointers that cast the untyped pointer back to
// the list. The count is taken once, so the list must not shrink while the view is in use.
TLineSource::TLineSource(const std::vector<std::u16string>& lines)
    : FLines(&lines), FCount(lines.size()),
      FText([](const void* l, size_t i) {
          return TLineText((*static_cast<const std::vector<std::u16string>*>(l))[i]);
      }),
      FEnd([](const void*, size_t) { return TLineEnd::None; })
{
}

// The base is built before the member, so the message reads the characters before they are moved
// away.
EUnencodable::EUnencodable(TTextEncoding encoding, std::vector<TUnencodable> characters)
    : EWriteError(UnencodableText(encoding, characters)), FCharacters(std::move(characters))
{
}

std::vector<TUnencodable> FindUnencodable(const TLineSource& lines, TTextEncoding encoding, size_t most)
{
    std::vector<TUnencodable> found;
    // UTF-16 can carry every unit, lone surrogates included, so there is nothing to look for.
    if (IsUtf16(encoding))
        return found;
    TTextFormat format;
    format.Encoding = encoding;
    TLineWriter writer(lines, format);
    std::string bytes;
    std::vector<size_t> missing;
    for (size_t i = 0; i < lines.Count() && found.size() < most; ++i) {
        bytes.clear();
        missing.clear();
        // Line ends are left out and the buffers emptied for each line: only the indices matter,
        // and the bytes of the whole text never pile up.
        writer.Append(i, bytes, missing, false);
        Report(found, i, lines.Text(i), missing, most);
    }
    return found;
}

std::optional<std::string> EncodeFile(const TLineSource& lines, const TTextFormat& format,
                                      std::vector<TUnencodable>* unencodable)
{
    std::string out;
    if (format.Mark)
        out = ByteOrderMark(format.Encoding);
    TLineWriter writer(lines, format);
    std::vector<TUnencodable> found;
    std::vector<size_t> missing;
    for (size_t i = 0; i < lines.Count(); ++i) {
        writer.Append(i, out, missing);
        // Encoding goes on after a failure to collect further characters, up to 100, although the
        // bytes will be discarded.
        if (!missing.empty()) {
            Report(found, i, lines.Text(i), missing, 100);
            missing.clear();
        }
    }
    // Assigned on success too, so an old list in the caller's hands becomes empty.
    if (unencodable)
        *unencodable = found;
    if (!found.empty())
        return std::nullopt;
    return out;
}

// The format is copied, but the line source is only a view: the lines themselves must stay alive
// and unchanged until the last piece.
TFileEncoder::TFileEncoder(const TLineSource& lines, const TTextFormat& format) : FLines(lines), FFormat(format) {}

bool TFileEncoder::Next(std::string& piece)
{
    piece.clear();
    if (!FStarted && FFormat.Mark)
        piece = ByteOrderMark(FFormat.Encoding);
    FStarted = true;
    TLineWriter writer(FLines, FFormat);
    std::vector<size_t> missing;
    // The size is tested between lines, so a line is never split and a piece may exceed the limit
    // by its last line. FNext carries the position from call to call.
    for (; FNext < FLines.Count() && piece.size() < kPiece; ++FNext) {
        writer.Append(FNext, piece, missing);
        if (!missing.empty()) {
            std::vector<TUnencodable> found;
            Report(found, FNext, FLines.Text(FNext), missing, 100);
            throw EUnencodable(FFormat.Encoding, std::move(found));
        }
    }
    // Lines that add no bytes do not stop the loop, so an empty piece means that all lines are
    // used up. An empty text with a mark gives the mark first, then false.
    return !piece.empty();
}

std::string LineBytes(const TLineSource& lines, size_t line, const TTextFormat& format,
                      std::vector<TUnencodable>* unencodable)
{
    std::string out;
    std::vector<size_t> missing;
    TLineWriter(lines, format).Append(line, out, missing);
    if (unencodable) {
        unencodable->clear();
        // There can be no more entries than indices, so this limit cuts nothing off.
        Report(*unencodable, line, lines.Text(line), missing, missing.size());
    }
    return out;
}

} // namespace zw
