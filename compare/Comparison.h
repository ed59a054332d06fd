#pragma once
// One comparison of two files, the truth that the window, its export and the
// command line all read: both files' lines, how each file was written, how
// lines were matched, the rows and the counts. Made once by CompareFiles and
// never changed afterwards, so it can be made on one thread and read on
// another.

#include "ComparisonRows.h"
#include "RowSource.h"
#include "engine/LineIds.h"
#include "engine/MatchOptions.h"
#include "text/TextCodec.h"
#include "text/TextFile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zw {

class TCancelToken;

// A compared file: the name it was read by and how it was written (its
// encoding, mark and line ends), kept so that it can be written back the same
// way; each line's own end is in its line store.
struct TComparedFile {
    std::u16string Name;
    TTextFormat Format;
    // A NUL among its first characters: not text, so its rows are not shown.
    bool Binary = false;
};

// How far into a file a NUL makes it binary, in characters (8 KB of bytes in
// a one-byte encoding).
inline constexpr size_t kBinaryProbe = 8192;
bool LooksBinary(const TLineStore& lines);

class TComparison {
public:
    // ids: those the rows' lines were matched by (see Ids), or null.
    TComparison(TComparedFile left, TComparedFile right, TComparisonRows rows, bool sameBytes = false,
                std::shared_ptr<const LineIds> ids = nullptr)
        : FLeft(std::move(left)), FRight(std::move(right)), FRows(std::move(rows)), FSameBytes(sameBytes),
          FIds(std::move(ids))
    {
    }
    TComparison(TComparison&&) noexcept = default;
    TComparison& operator=(TComparison&&) noexcept = default;
    TComparison(const TComparison&) = delete;
    TComparison& operator=(const TComparison&) = delete;

    const TComparedFile& File(TSide side) const { return side == TSide::Left ? FLeft : FRight; }
    const TComparisonRows& Rows() const { return FRows; }
    const TComparisonCounts& Counts() const { return FRows.Counts(); }
    const TMatchOptions& Options() const { return FRows.Options(); }
    // Whether either file is binary, and then whether both hold the same
    // bytes (a binary pair is judged by its bytes, not by rows).
    bool Binary() const { return FLeft.Binary || FRight.Binary; }
    bool SameBytes() const { return FSameBytes; }
    // The ids of the rows' lines under the options' key, kept by the
    // comparisons a window makes (four bytes a line) so that the same lines
    // are matched again under another key through them (CompareAgain);
    // null when not kept.
    const std::shared_ptr<const LineIds>& Ids() const { return FIds; }

private:
    TComparedFile FLeft, FRight;
    TComparisonRows FRows;
    bool FSameBytes = false;
    std::shared_ptr<const LineIds> FIds;
};

// What a running comparison has done so far, read by another thread.
struct TCompareProgress {
    enum TStage : int { Starting, ReadingLeft, ReadingRight, Aligning };
    std::atomic<int> Stage{Starting};
    TReadProgress Read;  // of the file being read
};

// The encoding each file is read in, left then right: one the user chose,
// or none, for the one its bytes suggest.
using TReadEncodings = std::array<std::optional<TTextEncoding>, 2>;

// Reads both files (each once) and aligns them under options. Throws
// EFOpenError / EReadError for a file that cannot be read, EOutOfMemory,
// and ECancelled once cancel is set; cancel and progress may be null.
TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TCancelToken* cancel = nullptr, TCompareProgress* progress = nullptr,
                         const TReadEncodings& encodings = {});

// A side already read: its lines and how its file was written, taken while
// the file still holds what they were read from (null lines: not read).
struct TReadSide {
    std::shared_ptr<const TLineStore> Lines;
    TComparedFile File;
};

// The same when a side was read before, in the encoding asked for now, and
// its file has not changed since (the comparison made again): its lines are
// aligned again under the options instead of the file being read. The
// comparison keeps its ids (a window's comparison, matched again later).
TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TReadSide& readLeft, const TReadSide& readRight, const TCancelToken* cancel = nullptr,
                         TCompareProgress* progress = nullptr, const TReadEncodings& encodings = {});

// Whether CompareAgain can start from earlier for options: it kept its ids,
// and their key is finer than the options' or the same (KeyIsFiner).
bool CanCompareAgain(const TComparison& earlier, const TMatchOptions& options);
// The lines of an earlier comparison (files that have not changed since)
// matched under other options (a match switch toggled), equal to reading
// them again: under the same key its ids are taken as they are, under a
// coarser one only a line of each of its ids is looked up; and when that
// leaves every equality as it was, and blank lines and the placement are
// as before, its rows are the new ones. Keeps the ids.
TComparison CompareAgain(const TComparison& earlier, const TMatchOptions& options, const TCancelToken* cancel = nullptr);

// The same for lines already read (tests, benchmarks).
TComparisonRows CompareLines(TLineStore left, TLineStore right, const TMatchOptions& options,
                             const TCancelToken* cancel = nullptr);

} // namespace zw
