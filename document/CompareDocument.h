#pragma once
// One comparison as the user works on it, without a window: the two names
// (and the labels shown for them), the sides that take no change, the match
// options in force, the running comparison and the alignment that follows a
// step, the edit session, the files' stamps and what follows when one of
// them changes on disk, the names that cannot be compared, and when and how
// a side is saved. Its questions go through an ask hook that the window
// answers, and it tells what changed through one notice; a window shows
// documents and forwards commands to the one it shows.

#include "jobs/CompareJob.h"
#include "compare/Comparison.h"
#include "compare/EditSession.h"
#include "text/FileAccess.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zw {

// A question to the user and the answers it offers.
struct TQuestion {
    enum TKind : std::uint8_t { Tell, YesNo, OkCancel, YesNoCancel } Kind = Tell;
    enum TTone : std::uint8_t { Ask, Warning, Error } Tone = Ask;
    std::u16string Text;
};
enum class TAnswer : std::uint8_t { Yes, No, Ok, Cancel };

// What saving asks when the file's encoding cannot hold the text: Ok takes
// UTF-8 with a byte-order mark. line: the first such line, from 0.
std::u16string UnencodableQuestion(const std::u16string& shown, TTextEncoding encoding, size_t line);

// What a notice says changed.
struct TDocumentChange {
    enum TKind : std::uint8_t {
        Rows,   // another comparison: the view starts again (on the same lines when the files are the same)
        Step,     // a step, or matched again: the view stays; Row is where the change stands
        Settled,  // the whole alignment after a step paired rows otherwise: the view and selection stay
        Files,  // the compared files' names (a side saved under another name)
        Texts,  // what the caption and the status bar show: progress, problems, changes not saved
    } Kind = Texts;
    std::optional<size_t> Row;
    bool NextDifference = false;  // Step: the next difference from Row is the one to select
    // Rows: the side's file changed on disk since the comparison before (its
    // lines may have moved, so the other side's lines hold the view).
    bool ChangedOnDisk[2] = {false, false};
};

class TCompareDocument {
public:
    enum class TJob : std::uint8_t { Compare, Settle };
    // Told on a job's thread when one of this document's jobs ended: the
    // window posts itself a message naming the document, whose JobEnded it
    // then calls on its own thread.
    using TJobEnded = std::function<void(TCompareDocument& document, TJob job)>;
    using TAsk = std::function<TAnswer(const TQuestion& question)>;
    // The name to save a side as; empty when the user cancelled.
    using TAskName = std::function<std::u16string(TSide side, const std::u16string& current)>;
    using TChanged = std::function<void(const TDocumentChange& change)>;

    explicit TCompareDocument(TJobEnded ended = {});
    // Cancels the jobs and waits the moment they take to stop.
    ~TCompareDocument();
    TCompareDocument(const TCompareDocument&) = delete;
    TCompareDocument& operator=(const TCompareDocument&) = delete;

    void SetAsk(TAsk ask) { FAsk = std::move(ask); }
    void SetAskName(TAskName ask) { FAskName = std::move(ask); }
    void SetOnChanged(TChanged changed) { FChanged = std::move(changed); }

    // Labels: the names shown for the files of a tool's temporary copies
    // (left, then right); a labelled document keeps no histories.
    void SetLabels(std::vector<std::u16string> labels, const std::vector<std::u16string>& files);
    bool Labelled() const { return !FLabels.empty(); }
    // The file a shown name stands for, and the name shown for a file.
    std::u16string FileOf(TSide side, const std::u16string& shown) const;
    std::u16string ShownNameOf(TSide side, const std::u16string& file) const;

    bool ReadOnly(TSide side) const { return FReadOnly[Index(side)]; }
    void SetReadOnly(TSide side, bool readOnly);

    // How lines match. Changes not saved are matched again as they stand
    // (true); otherwise nothing follows here, and the caller compares again
    // (the names it compares may be others than the shown ones).
    const TMatchOptions& Options() const { return FOptions; }
    bool SetOptions(const TMatchOptions& options);

    // The shown comparison (null before the first) and its changes (null
    // for a binary pair).
    const std::shared_ptr<const TComparison>& Comparison() const
    {
        return FEdits ? FEdits->Comparison() : FComparison;
    }
    TEditSession* Edits() const { return FEdits.get(); }
    bool Modified(TSide side) const { return FEdits && FEdits->Modified(side); }
    bool AnyModified() const { return Modified(TSide::Left) || Modified(TSide::Right); }

    // Compares two files on a thread of its own, first asking about changes
    // not saved; a name that cannot be compared is a file problem and
    // nothing starts (false). A side's file that has not changed since it
    // was read for the shown comparison is not read again. A comparison
    // that ends within atOnceMs is shown before this returns.
    bool Compare(const std::u16string& left, const std::u16string& right, int atOnceMs = 0);
    bool Comparing() const { return FJob != nullptr; }
    void CancelComparison();
    // The running comparison's progress, and how long it has run.
    const TCompareProgress* Progress() const { return FJob ? &FJob->Progress() : nullptr; }
    std::chrono::steady_clock::duration Running() const { return std::chrono::steady_clock::now() - FJobStart; }
    // A job's message arrived: its result is taken (a failed comparison
    // throws its error; a cancelled one leaves the shown one). A message of
    // a job already taken or replaced is ignored.
    void JobEnded(TJob job);
    void WaitForComparison();
    bool Settling() const { return FSettleJob != nullptr; }
    void WaitForSettled();

    // Reads the side's file again in the encoding the user chose, first
    // asking about changes not saved (a comparison read again keeps none of
    // them); that file is read in it from then on (F5, a change on disk, a
    // save under another name, whose file it wrote) until another file is
    // compared on that side, and saved in it. False when nothing started:
    // no comparison shown, one running, or the user cancelled.
    bool ReopenAs(TSide side, TTextEncoding encoding, int atOnceMs = 0);
    // The encoding chosen for the side's file; none while its bytes decide.
    std::optional<TTextEncoding> ChosenEncoding(TSide side) const;

    // Why the side's name could not be compared, as its name panel says it
    // ("Not found: C:\\a.txt"); empty when nothing is wrong.
    std::u16string FileProblemText(TSide side) const;
    // Its parts: what is wrong, and the name (empty for none given).
    struct TFileProblem {
        std::u16string What, Name;
    };
    const TFileProblem& FileProblem(TSide side) const { return FProblems[Index(side)]; }

    // Something changed in the compared files' folders: a file whose stamp
    // changed is compared again, unless a comparison is running or the
    // document holds changes (saving then asks about the newer file).
    void FilesChanged(int atOnceMs = 0);

    // A step on the files (the session's CopyDifference, ReplaceLine...):
    // none while a comparison runs or for a binary pair; the alignment of
    // the step before is dropped, the step taken, the whole alignment
    // started when the step's was provisional, and the change told.
    using TStepWork = std::function<std::optional<size_t>(TEditSession& edits)>;
    bool CanStep() const { return FEdits && !Comparing(); }
    std::optional<size_t> Step(const TStepWork& work, bool nextDifference = false);

    // Saving. Ctrl+S writes every changed side to its own file; Save as a
    // side to another, which it is from then on. False when something was
    // not saved (the user said no or cancelled, or writing failed, which a
    // question said): the changes stay.
    bool SaveChanges();
    bool SaveSideAs(TSide side, const std::u16string& path);
    void SaveSideAsAsked(TSide side);
    // Before the changes are replaced or the document closes: asks whether
    // to save. False when the user cancelled (nothing may go).
    bool MayDiscardChanges();

private:
    static size_t Index(TSide side) { return side == TSide::Left ? 0 : 1; }
    TAnswer Ask(TQuestion::TKind kind, TQuestion::TTone tone, std::u16string text) const;
    void Tell(const TDocumentChange& change) const;
    void TellTexts() const { Tell({TDocumentChange::Texts}); }
    void Show(std::shared_ptr<const TComparison> comparison);
    void StartSettling();
    void DropSettling();
    void ForgetStopped();
    bool SaveSide(TSide side, std::u16string path, bool askIfChangedOnDisk);
    bool StartComparison(const std::u16string& left, const std::u16string& right, int atOnceMs);
    std::shared_ptr<const TComparison> StartOfAgain(const std::shared_ptr<const TLineStore>& left,
                                                    const std::shared_ptr<const TLineStore>& right) const;

    TJobEnded FEnded;
    TAsk FAsk;
    TAskName FAskName;
    TChanged FChanged;
    struct TLabel {
        std::u16string Text, Path;
    };
    std::vector<TLabel> FLabels;
    bool FReadOnly[2] = {false, false};
    TMatchOptions FOptions;
    // The comparison as read; once it has an edit session, the session's
    // is the one shown.
    std::shared_ptr<const TComparison> FComparison;
    std::unique_ptr<TEditSession> FEdits;
    // The compared files' stamps when the shown comparison (and the running
    // one) started to read them.
    TFileStamp FStamps[2], FJobStamps[2];
    // Whether a side's file still held the lines FComparison read from it
    // at FStamps (until the side is saved): compared again while its stamp
    // stays, it is not read again.
    bool FAsRead[2] = {false, false};
    // The encodings chosen when FComparison's files (and the running job's)
    // were read: lines read in another are read again.
    TReadEncodings FReadIn, FJobReadIn;
    // The comparisons of those lines under the options lately in force,
    // the newest last (FComparison among them): a switch toggled back, or
    // the files compared again as they are, shows one again at once.
    std::vector<std::shared_ptr<const TComparison>> FMatched;
    TFileProblem FProblems[2];
    struct TChosenEncoding {
        std::u16string File;
        TTextEncoding Encoding;
    };
    std::optional<TChosenEncoding> FChosen[2];
    std::chrono::steady_clock::time_point FJobStart;
    // Last: they report to everything above until they are gone.
    std::unique_ptr<TCompareJob> FJob;
    std::unique_ptr<TCompareJob> FSettleJob;
    // Alignments cancelled that may not have stopped yet.
    std::vector<std::unique_ptr<TCompareJob>> FRetired;
};

} // namespace zw
