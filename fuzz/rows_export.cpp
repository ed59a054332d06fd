// Display rows and the export, both ways:
//  - any string given to DecodeRow (as a damaged row might be) is read
//    without reaching past its end, and what it reads encodes and decodes
//    back to itself; any text given to the export reader is read or
//    refused with its error, nothing else;
//  - two files' lines made from the input, compared, turned into rows and
//    exported, come back whole from the export reader, with marks that fit
//    the rows; the rows made on demand from line stores (as the headless
//    export makes them) equal the rows built ahead, and their streamed
//    export file holds the same rows as the export text of those.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/tests/TestLists.h"
#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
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

void CheckAnyExport(std::u16string_view text)
{
    try {
        const TExportContents e = ParseExport(text);
        for (const TExportRow& row : e.Rows)
            ZW_FUZZ_CHECK(row.HasLeft || row.HasRight);
    } catch (const EExportFormatError&) {
    }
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

// The export file, in a directory of its own for the whole run.
const std::u16string& ExportFile()
{
    static const test::TTempDir dir;
    static const std::u16string file = dir.File(u"export.txt");
    return file;
}

TLocalTime FixedMoment() { return {2026, 12, 16, 7, 0, 0}; }

void CheckRoundTrip(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: where the left file's bytes end. The bytes are in the ANSI
    // code page, whose every character survives the export. (Lines of 65535
    // characters and more, which get the wide length fields, make every run
    // slow; the export's own tests cover them.)
    if (size < 1)
        return;
    const std::size_t split = std::min<std::size_t>(data[0] * 8, size - 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::u16string> left = SplitLines(AnsiToUtf16(bytes.substr(0, split)));
    const std::vector<std::u16string> right = SplitLines(AnsiToUtf16(bytes.substr(split)));

    const TRowStrings c =
        BuildComparison(TLineComparer::Compare(*test::MakeList(left), *test::MakeList(right)), Chars, Chars);
    ZW_FUZZ_CHECK(c.LeftRows.size() == c.RightRows.size());
    for (std::size_t i = 0; i < c.LeftRows.size(); ++i)
        ZW_FUZZ_CHECK(c.RightRows[i] == MirrorRow(c.LeftRows[i]));

    TComparisonRows rows(fuzz::Store(left), fuzz::Store(right), AlignLines(fuzz::Store(left), fuzz::Store(right)));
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
    const std::u16string units = fuzz::Units(data, size);
    CheckAnyRow(units);
    // The header, so that the rows are reached; the input as ANSI text too.
    CheckAnyExport(u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b\r\n---\r\n" + units);
    CheckAnyExport(AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    CheckRoundTrip(data, size);
    return 0;
}
