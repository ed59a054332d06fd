#include "AnsiCodePage.h"

#include "ByteEscape.h"
#include "base/Unicode.h"
#include "Utf8Codec.h"

#include <map>
#include <mutex>

namespace zw {

namespace {

bool IsSurrogate(int unit) { return unit >= 0xD800 && unit < 0xE000; }

// Every byte below 0x80 is itself and no lead byte.
bool KeepsAscii(const TCodePageConverter& converter)
{
    if (converter.IsUtf8())
        return false;  // UTF-8 has an encoding of its own
    for (int b = 0; b < 0x80; ++b)
        if (converter.IsLeadByte(static_cast<unsigned char>(b)) ||
            converter.ToUnit(std::string(1, static_cast<char>(b))) != b)
            return false;
    return true;
}

} // namespace

TAnsiCodec::TAnsiCodec(const TCodePageConverter& converter) : FUtf8(converter.IsUtf8())
{
    if (!FUtf8)
        MakeTables(converter);
}

void TAnsiCodec::Learn(char16_t unit, std::uint16_t bytes)
{
    if (FBytes[unit] == kNone)
        FBytes[unit] = bytes;
}

// Bytes below 0x80 are ASCII in every ANSI code page, and the decoders hand
// pure ASCII on without asking the code page: here too they are taken as
// they are. A unit counts only when it is no surrogate (those are the
// escapes) and the converter writes it back as the very bytes it was read
// from; anything else is escaped, so reading and writing gives every byte
// back even where two byte sequences read as one character.
void TAnsiCodec::MakeTables(const TCodePageConverter& converter)
{
    FBytes.assign(0x10000, kNone);
    for (int b = 0; b < 0x80; ++b) {
        FSingle[b] = static_cast<char16_t>(b);
        FBytes[b] = static_cast<std::uint16_t>(b);
    }
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        FSingle[b] = EscapeByte(static_cast<unsigned char>(b));
        if (b != 0xFF && converter.IsLeadByte(static_cast<unsigned char>(b))) {
            auto pairs = std::make_unique<TUnits>();
            pairs->fill(kNone);
            for (int t = 0; t < 0x100; ++t) {
                // Lines are cut at these before the code page is asked.
                if (t == '\n' || t == '\r')
                    continue;
                const std::string bytes{byte, static_cast<char>(t)};
                const int unit = converter.ToUnit(bytes);
                if (unit >= 0 && unit != kNone && !IsSurrogate(unit) &&
                    converter.FromUnit(static_cast<char16_t>(unit)) == bytes) {
                    (*pairs)[t] = static_cast<char16_t>(unit);
                    Learn(static_cast<char16_t>(unit), static_cast<std::uint16_t>(b << 8 | t));
                }
            }
            FPairs[b] = std::move(pairs);
            FDoubleByte = true;
            continue;
        }
        const std::string bytes(1, byte);
        const int unit = converter.ToUnit(bytes);
        if (unit >= 0 && !IsSurrogate(unit) && converter.FromUnit(static_cast<char16_t>(unit)) == bytes) {
            FSingle[b] = static_cast<char16_t>(unit);
            Learn(static_cast<char16_t>(unit), static_cast<std::uint16_t>(b));
        }
    }
}

void TAnsiCodec::Decode(std::string_view bytes, std::u16string& out) const
{
    if (FUtf8) {
        out += DecodeUtf8(bytes);
        return;
    }
    const size_t at = out.size();
    out.resize(at + bytes.size());
    char16_t* o = out.data() + at;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (!FDoubleByte) {
        for (size_t i = 0; i < n; ++i)
            o[i] = FSingle[p[i]];
        return;
    }
    for (size_t i = 0; i < n;) {
        const TUnits* pairs = FPairs[p[i]].get();
        if (pairs && i + 1 < n && (*pairs)[p[i + 1]] != kNone) {
            *o++ = (*pairs)[p[i + 1]];
            i += 2;
        } else {
            // A lead byte without a trail byte that makes a character is
            // escaped alone; the next byte is looked at afresh.
            *o++ = FSingle[p[i]];
            ++i;
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

void TAnsiCodec::Encode(std::u16string_view text, std::string& out, std::vector<size_t>* missing) const
{
    if (FUtf8) {
        EncodeUtf8(text, out, missing);
        return;
    }
    const size_t at = out.size();
    out.resize(at + 2 * text.size());
    char* o = out.data() + at;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (StartsPair(text, i)) {
            // No ANSI code page holds a character beyond the BMP: its second
            // half must not be taken for an escaped byte. Each half is a
            // '?', so that the text keeps its length in code units (the
            // export's lengths count them).
            *o++ = '?';
            *o++ = '?';
            if (missing)
                missing->push_back(i);
            ++i;
        } else if (IsEscapedHighByte(c)) {
            *o++ = static_cast<char>(EscapedByte(c));
        } else if (const std::uint16_t b = FBytes[c]; b == kNone) {
            *o++ = '?';
            if (missing)
                missing->push_back(i);
        } else {
            if (b >= 0x100)
                *o++ = static_cast<char>(b >> 8);
            *o++ = static_cast<char>(b & 0xFF);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

const TAnsiCodec& SystemAnsiCodec()
{
    static const TAnsiCodec codec(SystemCodePage());
    return codec;
}

const TAnsiCodec* CodePageCodec(std::uint16_t codePage)
{
    // Made once each and never freed: decoders on other threads hold them.
    static std::mutex mutex;
    static std::map<std::uint16_t, std::unique_ptr<const TAnsiCodec>> codecs;
    const std::lock_guard lock(mutex);
    if (const auto found = codecs.find(codePage); found != codecs.end())
        return found->second.get();
    std::unique_ptr<const TAnsiCodec> codec;
    if (const std::unique_ptr<TCodePageConverter> converter = MakeCodePageConverter(codePage);
        converter && KeepsAscii(*converter))
        codec = std::make_unique<const TAnsiCodec>(*converter);
    return codecs.emplace(codePage, std::move(codec)).first->second.get();
}

std::vector<TCodePageEntry> SystemCodePages()
{
    std::vector<TCodePageEntry> usable;
    for (TCodePageEntry& entry : InstalledCodePages())
        if (const std::unique_ptr<TCodePageConverter> converter = MakeCodePageConverter(entry.CodePage);
            converter && KeepsAscii(*converter))
            usable.push_back(std::move(entry));
    return usable;
}

std::u16string AnsiToUtf16(std::string_view bytes)
{
    std::u16string out;
    SystemAnsiCodec().Decode(bytes, out);
    return out;
}

void EncodeAnsi(std::u16string_view text, std::string& out, std::vector<size_t>* missing)
{
    SystemAnsiCodec().Encode(text, out, missing);
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossless)
{
    std::string out;
    std::vector<size_t> missing;
    SystemAnsiCodec().Encode(text, out, lossless ? &missing : nullptr);
    if (lossless)
        *lossless = missing.empty();
    return out;
}

} // namespace zw
