#pragma once
// The system's ANSI code page, and the other code pages a user may choose
// to read a file in. Windows asks the system; elsewhere Windows-1252 stands
// in for the ANSI code page and iconv converts the others.
//
// A byte (or a lead byte) that the code page does not map, or whose
// character would not be written back as that byte, reads as an escape
// (ByteEscape.h), so that writing the text back gives every byte of any
// file again. A system whose ANSI code page is UTF-8 reads and writes UTF-8
// (Utf8Codec.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

std::u16string AnsiToUtf16(std::string_view bytes);

// Appends the text in the code page. A character it cannot hold (no
// look-alike stands in) is written as '?' and its index goes to missing
// (when given). A surrogate pair is one character (no ANSI code page has
// one beyond the BMP): its first index is missing, and each half is a '?',
// so that the text keeps its length in UTF-16 code units. (Where the code
// page is UTF-8, U+FFFD stands in as there.)
void EncodeAnsi(std::u16string_view text, std::string& out, std::vector<size_t>* missing = nullptr);

// The same as a string; lossless (when given) tells whether every
// character was held.
std::string Utf16ToAnsi(std::u16string_view text, bool* lossless = nullptr);

// A code page as a platform converts it, one character at a time.
class TCodePageConverter {
public:
    virtual ~TCodePageConverter() = default;
    // The code page is UTF-8; the rest is then not asked.
    virtual bool IsUtf8() const = 0;
    // A byte that starts a character of two bytes.
    virtual bool IsLeadByte(unsigned char byte) const = 0;
    // The one UTF-16 unit that these bytes (one byte, or a lead byte and
    // a trail byte) stand for; -1 when they stand for none or for more.
    virtual int ToUnit(std::string_view bytes) const = 0;
    // The bytes that stand for the unit; empty when none do.
    virtual std::string FromUnit(char16_t unit) const = 0;
};

// The code page held as tables, made once from a converter: only what comes
// back as the bytes it was read from counts as a character. Made for the
// system's code page on first use; tests make them for others.
class TAnsiCodec {
public:
    explicit TAnsiCodec(const TCodePageConverter& converter);
    TAnsiCodec(const TAnsiCodec&) = delete;
    TAnsiCodec& operator=(const TAnsiCodec&) = delete;

    void Decode(std::string_view bytes, std::u16string& out) const;
    void Encode(std::u16string_view text, std::string& out, std::vector<size_t>* missing) const;

private:
    using TUnits = std::array<char16_t, 256>;
    void MakeTables(const TCodePageConverter& converter);
    void Learn(char16_t unit, std::uint16_t bytes);

    bool FUtf8 = false;
    bool FDoubleByte = false;                   // some byte is a lead byte
    TUnits FSingle{};                           // each byte's unit, or its escape
    std::array<std::unique_ptr<TUnits>, 256> FPairs;  // by lead byte, by trail byte: the unit, or kNone
    std::vector<std::uint16_t> FBytes;          // by unit: a byte, a lead byte then a trail byte, or kNone
    static constexpr std::uint16_t kNone = 0xFFFF;  // no lead byte is 0xFF
};

// The system's code page, made on first use (thread-safe).
const TAnsiCodec& SystemAnsiCodec();

// Another code page as tables, made on first use and kept (thread-safe);
// null where the system lacks it or the tables cannot hold it (it is not
// ASCII below 0x80, which lines and the decoders rely on, or it has
// characters of more than two bytes).
const TAnsiCodec* CodePageCodec(std::uint16_t codePage);

struct TCodePageEntry {
    std::uint16_t CodePage = 0;
    std::u16string Name;  // the system's, the number first: "1251 (ANSI - Cyrillic)"
};
// The code pages the system has that CodePageCodec can read, by number.
std::vector<TCodePageEntry> SystemCodePages();

// Implemented per platform.
const TCodePageConverter& SystemCodePage();
// Null when the system has no such code page or it has characters of more
// than two bytes.
std::unique_ptr<TCodePageConverter> MakeCodePageConverter(std::uint16_t codePage);
// The candidates for SystemCodePages, by number.
std::vector<TCodePageEntry> InstalledCodePages();

} // namespace zw
