#include "Comparison.h"

#include "base/Cancel.h"
#include "engine/LineComparer.h"

#include "text/FileAccess.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <string>

namespace zw {

bool LooksBinary(const TLineStore& lines)
{
    size_t seen = 0;
    for (size_t i = 0; i < lines.Count() && seen < kBinaryProbe; ++i) {
        // Only the probe's part of a line is looked at: a line may be huge.
        const TLineText text = lines[i];
        const size_t look = std::min(text.size(), kBinaryProbe - seen);
        for (size_t k = 0; k < look; ++k)
            if (text[k] == u'\0')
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
        size_t m = 0;
        while (m < n) {
            const size_t got = b.Read(y.data() + m, n - m);
            if (got == 0)
                return false;
            m += got;
        }
        if (n == 0)
            return b.Read(y.data(), 1) == 0;
        if (x.compare(0, n, y, 0, n) != 0)
            return false;
    }
}

// Below this many bytes in both files together a second thread costs about
// what it saves.
constexpr std::uint64_t kReadAtOnceBytes = 1 << 20;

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
                         const TCancelToken* cancel, TCompareProgress* progress, const TReadEncodings& encodings)
{
    const auto load = [&encodings](size_t side, TFileReader& file, const std::u16string& name,
                                   const TCancelToken* stop, TReadProgress* told) {
        return encodings[side] ? LoadTextLinesAs(file, name, *encodings[side], stop, told)
                               : LoadTextLines(file, name, stop, told);
    };
    const auto stage = [progress](TCompareProgress::TStage s) {
        if (progress)
            progress->Stage = s;
    };
    TReadProgress* read = progress ? &progress->Read : nullptr;
    stage(TCompareProgress::ReadingLeft);
    TDecodedLines leftLines, rightLines;
    {
        // Both opened first: a name that cannot be opened is said before
        // any reading.
        TFileReader leftReader(left), rightReader(right);
        if (leftReader.Size() + rightReader.Size() < kReadAtOnceBytes) {
            leftLines = load(0, leftReader, left, cancel, read);
            stage(TCompareProgress::ReadingRight);
            rightLines = load(1, rightReader, right, cancel, read);
        } else {
            // The right file on a second thread while this one reads the
            // left. That thread looks at a token of its own, set when the
            // caller's is or when the left file fails; the window's progress
            // follows one file at a time.
            TCancelToken stop;
            TReadProgress rightRead;
            std::future<TDecodedLines> reader = std::async(std::launch::async, [&] {
                return load(1, rightReader, right, &stop, &rightRead);
            });
            try {
                leftLines = load(0, leftReader, left, cancel, read);
            } catch (...) {
                stop.Cancel();
                reader.wait();
                throw;
            }
            stage(TCompareProgress::ReadingRight);
            for (bool ready = false; !ready;) {
                ready = reader.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
                if (cancel && cancel->Cancelled())
                    stop.Cancel();
                if (read) {
                    read->Total = rightRead.Total.load();
                    read->Done = rightRead.Done.load();
                }
            }
            CheckCancel(cancel);  // the caller's cancel rather than the relay's
            rightLines = reader.get();
        }
    }
    stage(TCompareProgress::Aligning);
    TComparisonRows rows = CompareLines(std::move(leftLines.Lines), std::move(rightLines.Lines), options, cancel);
    TComparedFile leftFile{left, leftLines.Format, LooksBinary(rows.Lines(TSide::Left))};
    TComparedFile rightFile{right, rightLines.Format, LooksBinary(rows.Lines(TSide::Right))};
    const bool binary = leftFile.Binary || rightFile.Binary;
    const bool sameBytes = binary && SameBytes(left, right, cancel);
    return TComparison(std::move(leftFile), std::move(rightFile), std::move(rows), sameBytes);
}

} // namespace zw
