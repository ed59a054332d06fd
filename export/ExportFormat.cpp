#include "ExportFormat.h"

#include "text/AnsiCodePage.h"
#include "compare/ComparisonRows.h"
#include "compare/DisplayRow.h"
#include "text/FileAccess.h"
#include "base/Strings.h"

namespace zw {

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";

void AppendHex(std::u16string& out, size_t value, int digits)
{
    for (int k = digits - 1; k >= 0; --k)
        out += kHex[(value >> (4 * k)) & 0xF];
}

void AppendField(std::u16string& out, TEntry entry)
{
    if (entry.Status == csFiller)
        return;
    const std::u16string_view text = entry.Text;
    if (text.size() >= 0xFFFF) {
        AppendHex(out, 0xFFFF, 4);
        AppendHex(out, text.size(), 8);
    } else {
        AppendHex(out, text.size(), 4);
    }
    out += u'"';
    out += text;
    out += u'"';
}

void AppendRowLine(std::u16string& out, TEntry left, TEntry right)
{
    const char16_t l = left.Status, r = right.Status;
    AppendField(out, left);
    out += (l == u'=' && r == u'=') ? u'=' : (l == u'*' && r == u'*') ? u'*' : u'#';
    AppendField(out, right);
}

void AppendRowLine(std::u16string& out, std::u16string_view leftRow)
{
    const TDisplayRow row = DecodeRow(leftRow);
    AppendRowLine(out, TEntry{row.Own.Status(), row.Own.Text()}, TEntry{row.Other.Status(), row.Other.Text()});
}

void AppendHeader(std::u16string& out, std::u16string_view dateTime, std::u16string_view leftName,
                  std::u16string_view rightName)
{
    out += u"ZWLX Export - ";
    out += dateTime;
    out += u"\r\n---\r\nFile Left: ";
    out += leftName;
    out += u"\r\nFile Right: ";
    out += rightName;
    out += u"\r\n---\r\n";
}

template <class Rows>
std::u16string BuildText(const Rows& rows, size_t count, std::u16string_view dateTime, std::u16string_view leftName,
                         std::u16string_view rightName)
{
    size_t total = 64 + dateTime.size() + leftName.size() + rightName.size();
    for (size_t i = 0; i < count; ++i)
        total += rows[i].size() + 8;
    std::u16string out;
    out.reserve(total);
    AppendHeader(out, dateTime, leftName, rightName);
    for (size_t i = 0; i < count; ++i) {
        AppendRowLine(out, rows[i]);
        out += u"\r\n";
    }
    return out;
}

// The file's bytes, converted piece by piece so that the whole text never
// exists twice.
template <class Rows>
std::string BuildBytes(const Rows& rows, size_t count, std::u16string_view dateTime, std::u16string_view leftName,
                       std::u16string_view rightName)
{
    constexpr size_t kPiece = 128 * 1024;
    size_t total = 64 + dateTime.size() + leftName.size() + rightName.size();
    for (size_t i = 0; i < count; ++i)
        total += rows[i].size();
    std::string bytes;
    bytes.reserve(total);
    std::u16string piece;
    piece.reserve(kPiece);
    AppendHeader(piece, dateTime, leftName, rightName);
    for (size_t i = 0; i < count; ++i) {
        AppendRowLine(piece, rows[i]);
        piece += u"\r\n";
        if (piece.size() >= kPiece) {
            bytes += Utf16ToAnsi(piece);
            piece.clear();
        }
    }
    bytes += Utf16ToAnsi(piece);
    return bytes;
}

// Converts the text piece by piece as it grows, so that it never exists
// whole in UTF-16 next to its bytes.
class TPieceEncoder {
public:
    explicit TPieceEncoder(size_t expectedBytes)
    {
        FBytes.reserve(expectedBytes);
        FPiece.reserve(kPiece + 1024);
    }
    std::u16string& Piece() { return FPiece; }
    void LineDone()
    {
        FPiece += u"\r\n";
        if (FPiece.size() >= kPiece)
            Flush();
    }
    std::string Finish()
    {
        Flush();
        return std::move(FBytes);
    }

private:
    static constexpr size_t kPiece = 128 * 1024;
    void Flush()
    {
        FBytes += Utf16ToAnsi(FPiece);
        FPiece.clear();
    }
    std::string FBytes;
    std::u16string FPiece;
};

struct TStringsIndexer {
    const TStrings& List;
    const std::u16string& operator[](size_t i) const { return List.Get(static_cast<int>(i)); }
};

} // namespace

std::u16string ExportRowLine(std::u16string_view leftRow)
{
    std::u16string line;
    AppendRowLine(line, leftRow);
    return line;
}

std::u16string ExportText(const TStrings& leftRows, std::u16string_view dateTime, std::u16string_view leftName,
                          std::u16string_view rightName)
{
    return BuildText(TStringsIndexer{leftRows}, static_cast<size_t>(leftRows.Count()), dateTime, leftName, rightName);
}

std::u16string ExportText(const std::vector<std::u16string>& leftRows, std::u16string_view dateTime,
                          std::u16string_view leftName, std::u16string_view rightName)
{
    return BuildText(leftRows, leftRows.size(), dateTime, leftName, rightName);
}

std::u16string ExportFileName(std::u16string_view chosen)
{
    const size_t at = chosen.find_last_of(u".\\/:");
    if (at != std::u16string_view::npos && chosen[at] == u'.')
        chosen = chosen.substr(0, at);
    std::u16string name(chosen);
    name += u".txt";
    return name;
}

void WriteExport(const std::u16string& path, const TStrings& leftRows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock)
{
    WriteFileSafely(path, BuildBytes(TStringsIndexer{leftRows}, static_cast<size_t>(leftRows.Count()),
                                     FormatExportDateTime(clock()), leftName, rightName));
}

void WriteExport(const std::u16string& path, const TComparisonRows& rows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock)
{
    const std::u16string dateTime = FormatExportDateTime(clock());
    // Exact size: the texts and each row's fixed parts (two long length
    // fields at most, quotes, mark, CR LF).
    size_t total = 64 + dateTime.size() + leftName.size() + rightName.size();
    rows.ForEachRow([&](TEntry l, TEntry r) { total += l.Text.size() + r.Text.size() + 2 * 14 + 3; });
    TPieceEncoder encoder(total);
    AppendHeader(encoder.Piece(), dateTime, leftName, rightName);
    rows.ForEachRow([&](TEntry l, TEntry r) {
        AppendRowLine(encoder.Piece(), l, r);
        encoder.LineDone();
    });
    WriteFileSafely(path, encoder.Finish());
}

void WriteExport(const std::u16string& path, const std::vector<std::u16string>& leftRows,
                 std::u16string_view leftName, std::u16string_view rightName, const TClock& clock)
{
    WriteFileSafely(path, BuildBytes(leftRows, leftRows.size(), FormatExportDateTime(clock()), leftName, rightName));
}

} // namespace zw
