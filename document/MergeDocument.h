#pragma once
// One merge as the user resolves it, without a window: the three files and
// the names shown for them, the merge made on a thread of its own, the
// result with its steps, the current conflict, the steps between changes
// and between open conflicts, and saving the result to the merged file.
// Questions go through an ask hook and changes through one notice, as a
// comparison's do (TCompareDocument).

#include "document/CompareDocument.h"
#include "compare/MergeResult.h"
#include "jobs/Job.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zw {

class TMergeDocument {
public:
    // Told on the job's thread when the merge has ended, however it ended:
    // the window posts itself a message and calls JobEnded on its thread.
    using TJobEnded = std::function<void(TMergeDocument& document)>;
    using TChanged = std::function<void(const TDocumentChange& change)>;

    explicit TMergeDocument(TJobEnded ended = {});
    ~TMergeDocument();
    TMergeDocument(const TMergeDocument&) = delete;
    TMergeDocument& operator=(const TMergeDocument&) = delete;

    void SetAsk(TCompareDocument::TAsk ask) { FAsk = std::move(ask); }
    void SetOnChanged(TChanged changed) { FChanged = std::move(changed); }

    // Merges LOCAL, BASE and REMOTE (an empty BASE name: no base lines) for
    // output, the merged file; labels (LOCAL's, BASE's, REMOTE's) name them
    // on the markers and in the window, else the names do. A merge that ends
    // within atOnceMs is shown before this returns.
    void Open(const std::array<std::u16string, 3>& names, const std::vector<std::u16string>& labels,
              std::u16string output, const TMatchOptions& options = {}, int atOnceMs = 0);
    // The same from a file holding git's conflict markers, which is the
    // merged file too.
    void OpenMarked(std::u16string merged, int atOnceMs = 0);
    // Whether a file holds a conflict in git's markers (and nothing that
    // rules them out).
    static bool HoldsConflicts(const std::u16string& path);

    bool Merging() const { return FJob != nullptr; }
    void Cancel();
    void WaitForMerge();
    void JobEnded();
    // Why there is no merge ("Not found: ..."), empty while all is well.
    const std::u16string& ProblemText() const { return FProblem; }

    // Null until the merge is there.
    TMergeResult* Result() const { return FResult.get(); }
    const std::u16string& Output() const { return FOutput; }
    const std::u16string& Label(TMergeFile file) const { return FLabels[static_cast<size_t>(file)]; }
    // The names as the window shows them (ShownName); the output's without its folder.
    std::u16string ShownLabel(TMergeFile file) const;
    std::u16string ShownOutput(bool whole = true) const;

    // The conflict the takes are for: the one last stepped to or taken.
    std::optional<size_t> Current() const { return FCurrent; }
    void SetCurrent(std::optional<size_t> conflict);
    // The next (or previous) chunk that is no unchanged one, after (before)
    // the chunk; none past the last. from: none to start before the first
    // (forward) or after the last.
    std::optional<size_t> NextChange(std::optional<size_t> from, bool forward) const;
    // The next (previous) conflict still open, the same way, over chunks;
    // it becomes the current one.
    std::optional<size_t> NextOpenConflict(std::optional<size_t> fromChunk, bool forward);
    // "Conflict 3 of 7, lines 40 to 44" (the result's lines).
    std::u16string ConflictText(size_t conflict) const;
    // "2 conflicts left", "No conflicts left".
    std::u16string ConflictsLeftText() const;

    // Steps on the result; each tells a Step notice with the result line it
    // changed and gives it, or none when nothing changed. Take is for the
    // current conflict.
    std::optional<size_t> Take(TConflictChoice choice);
    using TEdit = std::function<std::optional<size_t>(TMergeResult& result)>;
    std::optional<size_t> Edit(const TEdit& edit);
    bool Modified() const { return FResult && FResult->Modified(); }

    // Writes the result to the merged file through the safe writer, in
    // LOCAL's encoding (asking to take UTF-8 when that cannot hold it);
    // false when nothing was written, which a question said.
    bool Save();
    // Before the document closes: asks about unsaved work, then about
    // conflicts the merged file still holds. False when the user cancelled.
    bool MayClose();
    // What a merge tool's caller is told: 0 when the merged file was saved
    // with no conflict left, else 1.
    int ExitCode() const { return FSavedClean ? 0 : 1; }

private:
    TAnswer Ask(TQuestion::TKind kind, TQuestion::TTone tone, std::u16string text) const;
    void Tell(const TDocumentChange& change) const;
    // The work makes the merge and fills in the markers' labels and size.
    void Start(std::function<std::shared_ptr<const TMerge>(const TCancelToken&, TMergeMarkers&)> work, int atOnceMs);
    std::optional<size_t> Stepped(std::optional<size_t> line);

    TJobEnded FEnded;
    TCompareDocument::TAsk FAsk;
    TChanged FChanged;
    std::array<std::u16string, 3> FLabels;
    std::u16string FOutput;
    // MERGED as it was when the merge opened or was last saved: a change by
    // anyone else since is not overwritten without asking.
    TFileStamp FOutputStamp;
    std::u16string FProblem;
    std::unique_ptr<TMergeResult> FResult;
    std::optional<size_t> FCurrent;
    bool FSavedClean = false;
    // What the job hands over: the merge and the markers it was made with.
    struct TMerged {
        std::shared_ptr<const TMerge> Merge;
        TMergeMarkers Markers;
    };
    std::unique_ptr<TJob<TMerged>> FJob;  // last: it reports to everything above until it is gone
};

} // namespace zw
