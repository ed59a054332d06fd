#include "Comparison.h"

#include "base/Cancel.h"
#include "engine/LineComparer.h"

#include "text/FileAccess.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <stdexcept>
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

// Below this many bytes in both files together a second thread costs about
// what it saves.
constexpr std::uint64_t kReadAtOnceBytes = 1 << 20;

void SetStage(TCompareProgress* progress, TCompareProgress::TStage stage)
{
    if (progress)
        progress->Stage = stage;
}

// A file in the encoding chosen for its side, or in the one its bytes
// suggest.
TDecodedLines Load(TFileReader& file, const std::u16string& name, const std::optional<TTextEncoding>& encoding,
                   const TCancelToken* cancel, TReadProgress* read)
{
    return encoding ? LoadTextLinesAs(file, name, *encoding, cancel, read) : LoadTextLines(file, name, cancel, read);
}

// Both files read, the right one on a second thread when they are large.
void ReadBoth(const std::u16string& left, const std::u16string& right, const TReadEncodings& encodings,
              const TCancelToken* cancel, TCompareProgress* progress, TDecodedLines& leftLines,
              TDecodedLines& rightLines)
{
    TReadProgress* read = progress ? &progress->Read : nullptr;
    SetStage(progress, TCompareProgress::ReadingLeft);
    // Both opened first: a name that cannot be opened is said before any
    // reading.
    TFileReader leftReader(left), rightReader(right);
    if (leftReader.Size() + rightReader.Size() < kReadAtOnceBytes) {
        leftLines = Load(leftReader, left, encodings[0], cancel, read);
        SetStage(progress, TCompareProgress::ReadingRight);
        rightLines = Load(rightReader, right, encodings[1], cancel, read);
        return;
    }
    // The right file on a second thread while this one reads the left. That
    // thread looks at a token of its own, set when the caller's is or when
    // the left file fails; the window's progress follows one file at a time.
    TCancelToken stop;
    TReadProgress rightRead;
    std::future<TDecodedLines> reader =
        std::async(std::launch::async, [&] { return Load(rightReader, right, encodings[1], &stop, &rightRead); });
    try {
        leftLines = Load(leftReader, left, encodings[0], cancel, read);
    } catch (...) {
        stop.Cancel();
        reader.wait();
        throw;
    }
    SetStage(progress, TCompareProgress::ReadingRight);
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

TReadSide AsRead(const std::u16string& name, TDecodedLines lines)
{
    auto store = std::make_shared<const TLineStore>(std::move(lines.Lines));
    const bool binary = LooksBinary(*store);
    return {std::move(store), TComparedFile{name, lines.Format, binary}};
}

TComparison Align(TReadSide left, TReadSide right, const TMatchOptions& options, const TCancelToken* cancel,
                  TCompareProgress* progress, bool keepIds = false)
{
    SetStage(progress, TCompareProgress::Aligning);
    AlignOptions align;
    align.Cancel = cancel;
    std::shared_ptr<const LineIds> ids;
    TLineAlignment alignment;
    if (keepIds) {
        ids = std::make_shared<const LineIds>(InternLines(*left.Lines, *right.Lines, options, cancel));
        alignment = AlignLines(*left.Lines, *right.Lines, *ids, options, align);
    } else {
        alignment = AlignLines(*left.Lines, *right.Lines, options, align);
    }
    CheckCancel(cancel);
    TComparisonRows rows(std::move(left.Lines), std::move(right.Lines), std::move(alignment), options);
    const bool binary = left.File.Binary || right.File.Binary;
    const bool sameBytes = binary && SameBytes(left.File.Name, right.File.Name, cancel);
    return TComparison(std::move(left.File), std::move(right.File), std::move(rows), sameBytes, std::move(ids));
}

// Whether lines with the same equalities under both options make the same
// rows: the blank lines set aside are the same ones (a line of whitespace is
// blank only under a whitespace rule), and so is the placement.
bool SameRowsForSameEqualities(const TMatchOptions& a, const TMatchOptions& b)
{
    return a.Placement == b.Placement && a.IgnoreBlankLines == b.IgnoreBlankLines &&
           (!a.IgnoreBlankLines ||
            (a.Whitespace == TWhitespaceRule::Compare) == (b.Whitespace == TWhitespaceRule::Compare));
}

} // namespace

TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TCancelToken* cancel, TCompareProgress* progress, const TReadEncodings& encodings)
{
    TDecodedLines leftLines, rightLines;
    ReadBoth(left, right, encodings, cancel, progress, leftLines, rightLines);
    return Align(AsRead(left, std::move(leftLines)), AsRead(right, std::move(rightLines)), options, cancel,
                 progress);
}

TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TReadSide& readLeft, const TReadSide& readRight, const TCancelToken* cancel,
                         TCompareProgress* progress, const TReadEncodings& encodings)
{
    TReadProgress* read = progress ? &progress->Read : nullptr;
    const auto readOne = [&](const std::u16string& name, const std::optional<TTextEncoding>& encoding) {
        TFileReader file(name);
        return AsRead(name, Load(file, name, encoding, cancel, read));
    };
    TReadSide l = readLeft, r = readRight;
    if (!l.Lines && !r.Lines) {
        TDecodedLines leftLines, rightLines;
        ReadBoth(left, right, encodings, cancel, progress, leftLines, rightLines);
        l = AsRead(left, std::move(leftLines));
        r = AsRead(right, std::move(rightLines));
    }
    if (!l.Lines) {
        SetStage(progress, TCompareProgress::ReadingLeft);
        l = readOne(left, encodings[0]);
    }
    if (!r.Lines) {
        SetStage(progress, TCompareProgress::ReadingRight);
        r = readOne(right, encodings[1]);
    }
    return Align(std::move(l), std::move(r), options, cancel, progress, true);
}

bool CanCompareAgain(const TComparison& earlier, const TMatchOptions& options)
{
    return earlier.Ids() && KeyIsFiner(earlier.Options(), options);
}

TComparison CompareAgain(const TComparison& earlier, const TMatchOptions& options, const TCancelToken* cancel)
{
    if (!CanCompareAgain(earlier, options))
        throw std::logic_error("no ids to match the lines again through");
    const TComparisonRows& was = earlier.Rows();
    const std::shared_ptr<const TLineStore>& left = was.SharedLines(TSide::Left);
    const std::shared_ptr<const TLineStore>& right = was.SharedLines(TSide::Right);
    std::shared_ptr<const LineIds> ids = earlier.Ids();
    bool merged = false;
    if (!SameKey(earlier.Options(), options))
        ids = std::make_shared<const LineIds>(InternLines(*ids, *left, *right, options, cancel, &merged));
    TLineAlignment alignment;
    if (!merged && SameRowsForSameEqualities(earlier.Options(), options)) {
        alignment = {was.Steps(), was.BlankFlags()};
    } else {
        AlignOptions align;
        align.Cancel = cancel;
        alignment = AlignLines(*left, *right, *ids, options, align);
    }
    CheckCancel(cancel);
    TComparisonRows rows(left, right, std::move(alignment), options);
    return TComparison(earlier.File(TSide::Left), earlier.File(TSide::Right), std::move(rows), earlier.SameBytes(),
                       std::move(ids));
}

TComparisonRows CompareLines(TLineStore left, TLineStore right, const TMatchOptions& options,
                             const TCancelToken* cancel)
{
    AlignOptions align;
    align.Cancel = cancel;
    TLineAlignment alignment = AlignLines(left, right, options, align);
    CheckCancel(cancel);
    return TComparisonRows(std::move(left), std::move(right), std::move(alignment), options);
}

} // namespace zw
