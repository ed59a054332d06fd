/*
 * Reads two files, aligns their lines and bundles rows, formats and binary flags into one
 * comparison. The steps run in a fixed order: left file, right file, alignment, then the search
 * for NULs in the stored lines, and a second reading by bytes only if one of the files is binary.
 */
#include "Comparison.h"

#include "base/Cancel.h"
#include "engine/LineComparer.h"

#include "text/FileAccess.h"

#include <algorithm>
#include <string>

namespace zw {

bool LooksBinary(const TLineStore& lines)
{
    size_t seen = 0;
    for (size_t i = 0; i < lines.Count() && seen < kBinaryProbe; ++i) {
        const std::u16string text = lines[i].Str();
        // The loop condition keeps seen below the probe, so this cannot wrap. After a line of 5000
        // characters seen is 5001, and at most 3191 of the next are searched.
        const size_t look = std::min(text.size(), kBinaryProbe - seen);
        if (std::u16string_view(text).substr(0, look).find(u'\0') != std::u16string_view::npos)
            return true;
        seen += look + 1;  // the line end
    }
    return false;
}

namespace {

// Whether two files hold the same bytes, read side by side in blocks. Only a
// binary pair is read this second time: its rows say nothing of its bytes.
bool SameBytes(const std::u16string& left, const std::u16string& right, const TCancelToken* cancel)
{
    TFileReader a(left), b(right);
    if (a.Size() != b.Size())
        return false;
    std::string x(65536, '\0'), y(65536, '\0');
    for (;;) {
        CheckCancel(cancel);
        const size_t n = a.Read(x.data(), x.size());
        // A read may give less than asked, so the right block is filled until it holds as many
        // bytes as the left one.
        size_t m = 0;
        while (m < n) {
            const size_t got = b.Read(y.data() + m, n - m);
            if (got == 0)
                return false;
            m += got;
        }
        // The left file has ended; one more byte on the right would mean it grew since the sizes
        // were compared.
        if (n == 0)
            return b.Read(y.data(), 1) == 0;
        if (x.compare(0, n, y, 0, n) != 0)
            return false;
    }
}

} // namespace

TComparisonRows CompareLines(TLineStore left, TLineStore right, const TMatchOptions& options,
                             const TCancelToken* cancel)
{
    AlignOptions align;
    align.Cancel = cancel;
    TLineAlignment alignment = AlignLines(left, right, options, align);
    CheckCancel(cancel);
    return TComparisonRows(std::move(left), std::move(right), std::move(alignment), options);
}

TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TCancelToken* cancel, TCompareProgress* progress)
{
    const auto stage = [progress](TCompareProgress::TStage s) {
        if (progress)
            progress->Stage = s;
    };
    TReadProgress* read = progress ? &progress->Read : nullptr;
    stage(TCompareProgress::ReadingLeft);
    TDecodedLines leftLines = LoadTextLines(left, cancel, read);
    stage(TCompareProgress::ReadingRight);
    TDecodedLines rightLines = LoadTextLines(right, cancel, read);
    stage(TCompareProgress::Aligning);
    TComparisonRows rows = CompareLines(std::move(leftLines.Lines), std::move(rightLines.Lines), options, cancel);
    // The loaded stores were moved away, so the lines are looked at through the rows.
    TComparedFile leftFile{left, leftLines.Format, LooksBinary(rows.Lines(TSide::Left))};
    TComparedFile rightFile{right, rightLines.Format, LooksBinary(rows.Lines(TSide::Right))};
    const bool binary = leftFile.Binary || rightFile.Binary;
    // Stays false for a text pair, even an identical one.
    const bool sameBytes = binary && SameBytes(left, right, cancel);
    return TComparison(std::move(leftFile), std::move(rightFile), std::move(rows), sameBytes);
}

} // namespace zw
