/*
 * Parses export text in one forward pass and rebuilds the rows from it. ReadExport decodes the
 * file's bytes and hands the text to ParseExport, which takes the five header lines in fixed order
 * and then has ReadRow take one row at a time until the text is used up. All of them advance one
 * TCursor, so the order of the calls is the order of the format. The first fault throws
 * EExportFormatError, and no partial contents come back.
 */
#include "ExportReader.h"

#include "base/Decimal.h"
#include "text/AnsiCodePage.h"
#include "text/FileAccess.h"
#include "text/ShownName.h"

#include <string>

namespace zw {

namespace {

constexpr std::u16string_view kBreak = u"\r\n";

// Walks the text line by line; every fault names the line it is on (the
// first line is 1).
class TCursor {
public:
    explicit TCursor(std::u16string_view text) : FText(text) {}

    bool AtEnd() const { return FPos == FText.size(); }
    size_t Line() const { return FLine; }

    [[noreturn]] void Fail(std::u16string_view what) const { FailAt(FLine, what); }

    // A header line: the prefix, then the rest of the line as the value
    // (which must be empty when the line is fixed).
    std::u16string HeaderLine(std::u16string_view prefix, bool fixed = false)
    {
        const size_t end = FText.find(kBreak, FPos);
        if (end == std::u16string_view::npos)
            Fail(u"Zeilenende fehlt");
        const std::u16string_view line = FText.substr(FPos, end - FPos);
        // A fixed line must equal its prefix: the same start and the same size leave room for
        // nothing more.
        if (!line.starts_with(prefix) || (fixed && line.size() != prefix.size()))
            Fail(u"\"" + std::u16string(prefix) + u"\" erwartet");
        FPos = end + kBreak.size();
        ++FLine;
        return std::u16string(line.substr(prefix.size()));
    }

    // A header line that names a file, as ShownName wrote it.
    std::u16string NameLine(std::u16string_view prefix)
    {
        const size_t at = FLine;
        std::u16string name;
        if (!NameFromShown(HeaderLine(prefix), name))
            FailAt(at, u"\"<\" im Dateinamen ohne zwei Hexadezimalziffern und \">\"");
        return name;
    }

    // Moves on only when c is there, so ReadRow can try one mark after another at the same place.
    bool Next(char16_t c)
    {
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    // Tells a field from a filler without consuming anything: a field starts with its length,
    // while a mark or a line end is no hex digit.
    bool AtHexDigit() const { return FPos < FText.size() && HexValue(FText[FPos]) >= 0; }

    // A text field: its length (four digits, or "FFFF" and eight more), then
    // the text in double quotes.
    std::u16string Field()
    {
        // The text is taken by count, not by looking for the closing quote, so quotes and line
        // breaks inside it are kept: 0003"a"b" gives the three units a"b.
        size_t length = Hex(4);
        if (length == 0xFFFF) {
            length = Hex(8);
            // Each length has one spelling: 65535 is FFFF0000FFFF, and a smaller one in the long
            // form is refused.
            if (length < 0xFFFF)
                Fail(u"lange Längenangabe für einen kurzen Text");
        }
        if (!Next(u'"'))
            Fail(u"Anführungszeichen vor dem Text fehlt");
        // FPos never passes the end, so the subtraction cannot wrap, whereas adding a length of up
        // to eight digits to FPos could where size_t has 32 bits.
        if (FText.size() - FPos < length)
            Fail(u"Text kürzer als seine Länge");
        std::u16string text(FText.substr(FPos, length));
        FPos += length;
        if (!Next(u'"'))
            Fail(u"Anführungszeichen nach dem Text fehlt");
        return text;
    }

    void LineEnd()
    {
        // At the end of the text substr gives an empty view instead of throwing, so a last row
        // without CR LF ends in this message too.
        if (FText.substr(FPos, kBreak.size()) != kBreak)
            Fail(u"Zeilenende erwartet");
        FPos += kBreak.size();
        ++FLine;
    }

private:
    [[noreturn]] static void FailAt(size_t line, std::u16string_view what)
    {
        throw EExportFormatError(u"Keine Exportdatei: Zeile " + Decimal(line) + u": " + std::u16string(what) + u".");
    }

    // The writer puts upper-case digits only.
    static int HexValue(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    size_t Hex(int digits)
    {
        size_t value = 0;
        for (int k = 0; k < digits; ++k, ++FPos) {
            const int d = FPos < FText.size() ? HexValue(FText[FPos]) : -1;
            if (d < 0)
                Fail(u"Längenangabe aus " + Decimal(static_cast<size_t>(digits)) + u" Hexadezimalziffern erwartet");
            // Each digit moves the value up four bits: 001F gives 1, then 1 * 16 + 15 = 31. Eight
            // digits just fill 32 bits.
            value = value << 4 | static_cast<size_t>(d);
        }
        return value;
    }

    // Only a view: the text must outlive the cursor.
    std::u16string_view FText;
    size_t FPos = 0;
    size_t FLine = 1;
};

TExportRow ReadRow(TCursor& in)
{
    TExportRow row;
    if (in.AtHexDigit()) {
        row.Left = in.Field();
        // Kept apart from the text because an empty line, written 0000"", is still a line and not
        // a filler.
        row.HasLeft = true;
    }
    // The one-side mark needs no assignment, since a new TExportRow already holds it.
    if (in.Next(kMarkEqual))
        row.Mark = kMarkEqual;
    else if (in.Next(kMarkChanged))
        row.Mark = kMarkChanged;
    else if (!in.Next(kMarkOneSide))
        in.Fail(u"Markierung \"=\", \"*\" oder \"#\" erwartet");
    if (in.AtHexDigit()) {
        row.Right = in.Field();
        row.HasRight = true;
    }
    // The writer never puts a row without a line on either side.
    if (!row.HasLeft && !row.HasRight)
        in.Fail(u"Zeile ohne Text");
    in.LineEnd();
    return row;
}

// side returns a pointer to the row's text, or null for a filler, which is skipped; rows a|a and
// filler|b give a on the left and a, b on the right.
template <class Side>
std::vector<std::u16string> SideLines(const std::vector<TExportRow>& rows, Side side)
{
    std::vector<std::u16string> lines;
    for (const TExportRow& row : rows)
        if (const std::u16string* line = side(row))
            lines.push_back(*line);
    return lines;
}

} // namespace

std::vector<std::u16string> TExportContents::LeftLines() const
{
    return SideLines(Rows, [](const TExportRow& r) { return r.HasLeft ? &r.Left : nullptr; });
}

std::vector<std::u16string> TExportContents::RightLines() const
{
    return SideLines(Rows, [](const TExportRow& r) { return r.HasRight ? &r.Right : nullptr; });
}

TExportContents ParseExport(std::u16string_view text)
{
    TCursor in(text);
    TExportContents contents;
    contents.DateTime = in.HeaderLine(u"ZWLX Export - ");
    in.HeaderLine(u"---", true);
    contents.LeftName = in.NameLine(u"File Left: ");
    contents.RightName = in.NameLine(u"File Right: ");
    in.HeaderLine(u"---", true);
    // No rows at all is valid. ReadRow either consumes a whole line or throws, so the loop ends.
    while (!in.AtEnd())
        contents.Rows.push_back(ReadRow(in));
    return contents;
}

TExportContents ReadExport(const std::u16string& path)
{
    try {
        // The decoded text is a temporary that lives until ParseExport returns; the contents own
        // their strings and keep no view of it.
        return ParseExport(AnsiToUtf16(ReadFileBytes(path)));
    } catch (const EExportFormatError& e) {
        // Only format faults get the file's name put in front; errors from opening or reading pass
        // through unchanged.
        throw EExportFormatError(u"Datei \"" + ShownName(path) + u"\": " + e.Message());
    }
}

} // namespace zw
