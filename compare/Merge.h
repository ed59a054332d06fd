#pragma once
// A three-way merge of files: LOCAL, BASE and REMOTE read once each, their
// lines matched under the match options (a line end counts as git counts
// it), and the engine's chunks over all three. Made once and never changed
// afterwards, so it can be made on one thread and read on another.

#include "Comparison.h"
#include "engine/Merge3.h"

#include <array>

namespace zw {

// The files of a merge, in the order git names them.
enum class TMergeFile : std::uint8_t { Local, Base, Remote };

struct TMergeInput {
    TComparedFile File;
    TLineStore Lines;
};

class TMerge {
public:
    TMerge(std::array<TMergeInput, 3> inputs, std::vector<TMergeChunk> chunks, TMergeStyle style)
        : FInputs(std::move(inputs)), FChunks(std::move(chunks)), FStyle(style)
    {
    }
    TMerge(TMerge&&) noexcept = default;
    TMerge& operator=(TMerge&&) noexcept = default;

    const TComparedFile& File(TMergeFile f) const { return FInputs[static_cast<size_t>(f)].File; }
    const TLineStore& Lines(TMergeFile f) const { return FInputs[static_cast<size_t>(f)].Lines; }
    const std::vector<TMergeChunk>& Chunks() const { return FChunks; }
    TMergeStyle Style() const { return FStyle; }
    size_t Conflicts() const { return ConflictCount(FChunks); }

private:
    std::array<TMergeInput, 3> FInputs;
    std::vector<TMergeChunk> FChunks;
    TMergeStyle FStyle;
};

// Raised for an input that is binary: its lines are no text to merge.
class EMergeRefused : public Exception {
public:
    using Exception::Exception;
};

// What a running merge has done so far, read by another thread: LOCAL's
// reading (the three files are read at once; 3 once all are read) and the
// engine's stage.
struct TMergeReadProgress {
    std::atomic<int> Reading{0};
    TReadProgress Read;
    std::atomic<int> Stage{MergeStarting};
};

// Reads the three files (names: LOCAL, BASE, REMOTE) and merges them.
// Throws EFOpenError / EReadError, EMergeRefused, EOutOfMemory and, once
// cancel is set, ECancelled; cancel and progress may be null.
TMerge MergeFiles(const std::array<std::u16string, 3>& names, const TMatchOptions& options, TMergeStyle style,
                  const TCancelToken* cancel = nullptr, TMergeReadProgress* progress = nullptr);

// The same for files already read (tests).
TMerge MergeInputs(std::array<TMergeInput, 3> inputs, const TMatchOptions& options, TMergeStyle style,
                   const TCancelToken* cancel = nullptr, std::atomic<int>* stage = nullptr);

} // namespace zw
