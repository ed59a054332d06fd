// Display rows and the export, both ways:
//  - any string given to DecodeRow (as a damaged row might be) is read
//    without reaching past its end, and what it reads encodes and decodes
//    back to itself;
//  - two files' lines made from the input, compared, turned into rows and
//    exported, come back whole from the export reader, with marks that fit
//    the rows; the rows made on demand from line stores (as the headless
//    export makes them) equal the rows built ahead, and their streamed
//    export file holds the same rows as the export text of those.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "compare/ComparisonModel.h"
#include "compare/ComparisonRows.h"
#include "compare/DisplayRow.h"
#include "engine/LineComparer.h"
#include "export/ExportFormat.h"
#include "export/ExportReader.h"
#include "text/AnsiCodePage.h"
#include "text/TextCodec.h"
#include "text/tests/TestFiles.h"
#include "base/Strings.h"

#include <algorithm>

using namespace zw;

namespace {

bool Within(std::u16string_view part, std::u16string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckAnyRow(std::u16string_view row)
{
    const TDisplayRow r = DecodeRow(row);
    ZW_FUZZ_CHECK(Within(r.Own.Entry, row) && Within(r.Other.Entry, row));
    ZW_FUZZ_CHECK(RowStatus(row) == r.Own.Status());
    ExportRowLine(row);
    MirrorRow(row);

    const std::u16string clean = EncodeRow(r.Own.Number, r.Own.Entry, r.Other.Number, r.Other.Entry);
    const TDisplayRow again = DecodeRow(clean);
    ZW_FUZZ_CHECK(again.Own.Number == r.Own.Number && again.Own.Entry == r.Own.Entry);
    ZW_FUZZ_CHECK(again.Other.Number == r.Other.Number && again.Other.Entry == r.Other.Entry);
    const std::u16string mirroredRow = MirrorRow(clean);
    const TDisplayRow mirrored = DecodeRow(mirroredRow);
    ZW_FUZZ_CHECK(mirrored.Own.Number == r.Other.Number && mirrored.Own.Entry == r.Other.Entry);
    ZW_FUZZ_CHECK(mirrored.Other.Number == r.Own.Number && mirrored.Other.Entry == r.Own.Entry);
}

int Chars(std::u16string_view s) { return static_cast<int>(std::min<std::size_t>(s.size(), 1 << 30)); }

TLineStore Store(const std::vector<std::u16string>& lines)
{
    TLineStore store;
    for (const auto& s : lines)
        store.Add(s);
    return store;
}

// The export file, in a directory of its own for the whole run.
const std::u16string& ExportFile()
{
    static const test::TTempDir dir;
    static const std::u16string file = dir.File(u"export.txt");
    return file;
}

TLocalTime FixedMoment() { return {2026, 12, 16, 7, 0, 0}; }

std::unique_ptr<TStringList> List(const std::vector<std::u16string>& lines)
{
    auto list = std::make_unique<TStringList>();
    for (const auto& s : lines)
        list->Add(s);
    return list;
}

void CheckRoundTrip(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: when bits 0-3 are all set, one line is widened to a length
    // about the 65535 limit of the short length fields (bits 4-5 pick which
    // length, bit 6 the side); such inputs are slow, so they stay rare.
    // Byte 1: where the left file's bytes end (and which line is widened).
    // The bytes are in the ANSI code page, whose every character survives
    // the export.
    if (size < 2)
        return;
    const std::uint8_t flags = data[0];
    const std::size_t split = std::min<std::size_t>(data[1] * 8, size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<std::u16string> left = SplitLines(AnsiToUtf16(bytes.substr(0, split)));
    std::vector<std::u16string> right = SplitLines(AnsiToUtf16(bytes.substr(split)));
    if ((flags & 0x0F) == 0x0F) {
        auto& side = (flags & 0x40) || left.empty() ? right : left;
        if (!side.empty()) {
            std::u16string& line = side[data[1] % side.size()];
            const std::u16string unit = line.empty() ? u"x" : line;
            const std::size_t length = 0xFFFE + (flags >> 4 & 3);
            while (line.size() < length)
                line += unit;
            line.resize(length);
        }
    }

    const TComparison c = BuildComparison(TLineComparer::Compare(*List(left), *List(right)), Chars, Chars);
    ZW_FUZZ_CHECK(c.LeftRows.size() == c.RightRows.size());
    for (std::size_t i = 0; i < c.LeftRows.size(); ++i)
        ZW_FUZZ_CHECK(c.RightRows[i] == MirrorRow(c.LeftRows[i]));

    TComparisonRows rows(Store(left), Store(right), AlignLines(Store(left), Store(right)));
    ZW_FUZZ_CHECK(rows.Count() == c.LeftRows.size());
    for (std::size_t i = 0; i < rows.Count(); ++i)
        ZW_FUZZ_CHECK(rows.Row(TSide::Left, i) == c.LeftRows[i] && rows.Row(TSide::Right, i) == c.RightRows[i]);

    // On disk the export is in the ANSI code page.
    const std::u16string text = ExportText(c.LeftRows, u"16.12.2026 07:00:00", u"links.txt", u"rechts.txt");
    const TExportContents e = ParseExport(AnsiToUtf16(Utf16ToAnsi(text)));
    ZW_FUZZ_CHECK(e.LeftName == u"links.txt" && e.RightName == u"rechts.txt");
    ZW_FUZZ_CHECK(e.Rows.size() == c.LeftRows.size());
    ZW_FUZZ_CHECK(e.LeftLines() == left);
    ZW_FUZZ_CHECK(e.RightLines() == right);
    WriteExport(ExportFile(), rows, u"links.txt", u"rechts.txt", FixedMoment);
    const TExportContents streamed = ReadExport(ExportFile());
    ZW_FUZZ_CHECK(streamed.LeftName == u"links.txt" && streamed.RightName == u"rechts.txt");
    ZW_FUZZ_CHECK(streamed.Rows == e.Rows);
    for (const TExportRow& row : e.Rows) {
        if (row.Mark == u'=')
            ZW_FUZZ_CHECK(row.HasLeft && row.HasRight && row.Left == row.Right);
        else if (row.Mark == u'*')
            ZW_FUZZ_CHECK(row.HasLeft && row.HasRight && row.Left != row.Right);
        else
            ZW_FUZZ_CHECK(row.HasLeft != row.HasRight);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckAnyRow(fuzz::Units(data, size));
    CheckRoundTrip(data, size);
    return 0;
}
