/*
 * Carries one three-way merge from its input to the saved output. Open and OpenMarked each wrap
 * their reading and merging in a function that Start runs as a job, and JobEnded moves what the
 * job made into FResult. The navigation, Take, Edit and Save all work on FResult, so they do
 * nothing until it is set. Save leaves its outcome in FSavedClean, which MayClose and the exit
 * code rely on, and state changes are announced through Tell.
 */
#include "document/MergeDocument.h"

#include "compare/MarkedConflicts.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "text/FileAccess.h"
#include "text/FileEncoder.h"
#include "text/ShownName.h"
#include "text/TextFile.h"

namespace zw {

namespace {

TMergeInput Read(const std::u16string& name, const TCancelToken& cancel)
{
    if (name.empty())
        return {};
    TDecodedLines lines = LoadTextLines(name, &cancel, nullptr);
    // Must be worked out before the return statement moves the lines away.
    const bool binary = LooksBinary(lines.Lines);
    return TMergeInput{{name, lines.Format, binary}, std::move(lines.Lines)};
}

} // namespace

TMergeDocument::TMergeDocument(TJobEnded ended) : FEnded(std::move(ended)) {}

TMergeDocument::~TMergeDocument() = default;

TAnswer TMergeDocument::Ask(TQuestion::TKind kind, TQuestion::TTone tone, std::u16string text) const
{
    // With no hook set every question counts as cancelled, so Save replaces nothing it would have
    // asked about and MayClose refuses while there are unsaved changes.
    return FAsk ? FAsk(TQuestion{kind, tone, std::move(text)}) : TAnswer::Cancel;
}

void TMergeDocument::Tell(const TDocumentChange& change) const
{
    if (FChanged)
        FChanged(change);
}

void TMergeDocument::Start(std::function<std::shared_ptr<const TMerge>(const TCancelToken&, TMergeMarkers&)> work,
                           int atOnceMs)
{
    // The old job goes first, then everything that belonged to the earlier merge, so no result,
    // current conflict or problem text outlives it.
    FJob.reset();
    FResult.reset();
    FCurrent.reset();
    FProblem.clear();
    FSavedClean = false;
    TMergeMarkers markers;
    for (size_t f = 0; f < 3; ++f)
        markers.Labels[f] = FLabels[f];
    FJob = std::make_unique<TJob<TMerged>>(
        [work = std::move(work), markers](const TCancelToken& cancel) {
            // The captured markers are const inside this lambda, so the work gets a copy it can
            // write to. Open's work leaves the labels as they are, while OpenMarked's replaces
            // them.
            TMerged merged{nullptr, markers};
            merged.Merge = work(cancel, merged.Markers);
            return merged;
        },
        [this] {
            if (FEnded)
                FEnded(*this);
        });
    // Told once FJob is set, so a listener that asks Merging() gets true.
    Tell({TDocumentChange::Texts});
    // When the job ends in time its result is taken over here, and the call prompted later by
    // FEnded finds no job and returns. Otherwise the caller has to call JobEnded.
    if (atOnceMs > 0 && FJob->WaitFor(atOnceMs))
        JobEnded();
}

void TMergeDocument::Open(const std::array<std::u16string, 3>& names, const std::vector<std::u16string>& labels,
                          std::u16string output, const TMatchOptions& options, int atOnceMs)
{
    // Each file falls back on its own: with two labels given, the third file is shown by its name.
    for (size_t f = 0; f < 3; ++f)
        FLabels[f] = f < labels.size() ? labels[f] : names[f];
    FOutput = std::move(output);
    FOutputStamp = FileStamp(FOutput);
    Start(
        [names, options](const TCancelToken& cancel, TMergeMarkers&) {
            std::array<TMergeInput, 3> inputs{Read(names[0], cancel), Read(names[1], cancel), Read(names[2], cancel)};
            return std::make_shared<const TMerge>(MergeInputs(std::move(inputs), options, TMergeStyle::Merge, &cancel));
        },
        atOnceMs);
}

void TMergeDocument::OpenMarked(std::u16string merged, int atOnceMs)
{
    FOutput = merged;
    // Stamped before the job reads the file, so a change made while it is being read still makes
    // Save ask.
    FOutputStamp = FileStamp(FOutput);
    FLabels = {};
    Start(
        [merged](const TCancelToken& cancel, TMergeMarkers& markers) {
            TDecodedLines lines = LoadTextLines(merged, &cancel, nullptr);
            std::optional<TMarkedConflicts> split = SplitMarkedConflicts(lines.Lines);
            if (!split)
                throw Exception(u"\"" + ShownName(merged) + u"\" holds no conflict markers.");
            const bool diff3 = split->BaseParts;
            std::array<TMergeInput, 3> inputs;
            for (size_t f = 0; f < 3; ++f) {
                // All three inputs carry the marked file's name and format, since their lines were
                // split out of that one file.
                inputs[f] = {{merged, lines.Format, false}, std::move(split->Lines[f])};
                markers.Labels[f] = split->Labels[f];
            }
            markers.Size = split->MarkerSize;
            return std::make_shared<const TMerge>(std::move(inputs), std::move(split->Chunks),
                                                  diff3 ? TMergeStyle::Diff3 : TMergeStyle::Merge);
        },
        atOnceMs);
}

// Reads the whole file on the calling thread. A missing file, a folder or a file that fails to
// load gives false rather than an exception.
bool TMergeDocument::HoldsConflicts(const std::u16string& path)
{
    try {
        if (FileKind(path) != TFileKind::File)
            return false;
        return SplitMarkedConflicts(LoadTextLines(path).Lines).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

void TMergeDocument::Cancel()
{
    if (FJob)
        FJob->Cancel();
}

void TMergeDocument::WaitForMerge()
{
    // Waits in slices of a second with no overall limit, until the job has ended.
    while (FJob && !FJob->WaitFor(1000)) {
    }
    if (FJob)
        JobEnded();
}

void TMergeDocument::JobEnded()
{
    // Makes late or repeated calls harmless: a message from an earlier job finds either no job or
    // a newer one still running.
    if (!FJob || !FJob->WaitFor(0))
        return;
    auto [merge, markers] = FJob->Result();
    FProblem = FJob->Error();
    // Result and error are copied out by now. The job is dropped before any notice, so listeners
    // see Merging() as false.
    FJob.reset();
    if (!merge) {
        Tell({TDocumentChange::Texts});
        return;
    }
    for (size_t f = 0; f < 3; ++f)
        FLabels[f] = markers.Labels[f];
    FResult = std::make_unique<TMergeResult>(std::move(merge), markers);
    FCurrent.reset();
    Tell({TDocumentChange::Rows});
}

std::u16string TMergeDocument::ShownLabel(TMergeFile file) const { return ShownName(Label(file)); }

std::u16string TMergeDocument::ShownOutput(bool whole) const
{
    const std::u16string shown = ShownName(FOutput);
    // Either separator counts: for "out/a.txt" the slash is at 3 and the text from 4 on is
    // "a.txt".
    const size_t slash = shown.find_last_of(u"\\/");
    return whole || slash == std::u16string::npos ? shown : shown.substr(slash + 1);
}

void TMergeDocument::SetCurrent(std::optional<size_t> conflict)
{
    // An index out of range becomes none: with 3 conflicts, 3 clears the current one.
    if (conflict && (!FResult || *conflict >= FResult->Conflicts()))
        conflict.reset();
    // Setting the same conflict again tells nothing, so a listener may call back without looping.
    if (conflict == FCurrent)
        return;
    FCurrent = conflict;
    Tell({TDocumentChange::Texts});
}

std::optional<size_t> TMergeDocument::NextChange(std::optional<size_t> from, bool forward) const
{
    if (!FResult)
        return std::nullopt;
    const std::vector<TMergeChunk>& chunks = FResult->Merge().Chunks();
    const auto changed = [&](size_t c) { return chunks[c].Kind != TMergeKind::Unchanged; };
    if (forward) {
        for (size_t c = from ? *from + 1 : 0; c < chunks.size(); ++c)
            if (changed(c))
                return c;
    } else {
        // The test comes before the decrement, so from 3 looks at chunks 2, 1 and 0, and from 0
        // looks at none.
        for (size_t c = from ? *from : chunks.size(); c-- > 0;)
            if (changed(c))
                return c;
    }
    return std::nullopt;
}

// Takes a chunk index but returns a conflict index. With open conflicts 0, 1 and 2 in chunks 1, 4
// and 6, going forward from chunk 4 finds conflict 2 and going back finds conflict 0.
std::optional<size_t> TMergeDocument::NextOpenConflict(std::optional<size_t> fromChunk, bool forward)
{
    if (!FResult)
        return std::nullopt;
    const size_t n = FResult->Conflicts();
    std::optional<size_t> found;
    if (forward) {
        for (size_t k = 0; k < n && !found; ++k)
            if (FResult->Open(k) && (!fromChunk || FResult->ConflictChunk(k) > *fromChunk))
                found = k;
    } else {
        for (size_t k = n; k-- > 0 && !found;)
            if (FResult->Open(k) && (!fromChunk || FResult->ConflictChunk(k) < *fromChunk))
                found = k;
    }
    // When nothing is found the current conflict stays as it was.
    if (found)
        SetCurrent(found);
    return found;
}

// Needs a result and a valid conflict index; neither is checked here.
std::u16string TMergeDocument::ConflictText(size_t conflict) const
{
    std::u16string text = u"Conflict " + Decimal(conflict + 1) + u" of " + Decimal(FResult->Conflicts());
    const size_t chunk = FResult->ConflictChunk(conflict);
    const size_t first = FResult->ChunkFirst(chunk) + 1, count = FResult->ChunkLines(chunk);
    if (count == 0)
        return text + u", no lines";
    if (count == 1)
        return text + u", line " + Decimal(first);
    return text + u", lines " + Decimal(first) + u" to " + Decimal(first + count - 1);
}

std::u16string TMergeDocument::ConflictsLeftText() const
{
    const size_t n = FResult ? FResult->OpenConflicts() : 0;
    if (n == 0)
        return u"No conflicts left";
    return n == 1 ? u"1 conflict left" : Decimal(n) + u" conflicts left";
}

std::optional<size_t> TMergeDocument::Stepped(std::optional<size_t> line)
{
    if (line)
        Tell({TDocumentChange::Step, line});
    return line;
}

std::optional<size_t> TMergeDocument::Take(TConflictChoice choice)
{
    if (!FResult || !FCurrent)
        return std::nullopt;
    return Stepped(FResult->Take(*FCurrent, choice));
}

// The edit must return the line it changed, because a change it reports as none is not announced.
std::optional<size_t> TMergeDocument::Edit(const TEdit& edit)
{
    if (!FResult)
        return std::nullopt;
    return Stepped(edit(*FResult));
}

bool TMergeDocument::Save()
{
    if (!FResult || FOutput.empty())
        return false;
    const std::u16string shown = ShownName(FOutput);
    TMergedFile file = FResult->File();
    // A read-only merged file is one its owner meant to keep: it is not
    // replaced, not even through the safe writer's rename.
    if (FileKind(FOutput) == TFileKind::File && IsReadOnlyFile(FOutput)) {
        Ask(TQuestion::Tell, TQuestion::Error,
            shown + u" is read-only; the merge result was not saved and is still in the window.");
        return false;
    }
    // A missing file is written without a question; an existing one only needs a Yes when its
    // stamp differs.
    if (FileKind(FOutput) != TFileKind::Missing && !(FileStamp(FOutput) == FOutputStamp) &&
        Ask(TQuestion::YesNo, TQuestion::Warning,
            shown + u" was changed on disk since the merge was opened.\n\nReplace it with the merge result?") !=
            TAnswer::Yes)
        return false;
    const std::vector<TUnencodable> lost = FindUnencodable(TLineSource(file.Lines), file.Format.Encoding, 1);
    if (!lost.empty()) {
        if (Ask(TQuestion::OkCancel, TQuestion::Warning, UnencodableQuestion(shown, file.Format.Encoding, lost[0].Line)) !=
            TAnswer::Ok)
            return false;
        // Changes only this local copy of the format, for the write below.
        file.Format.Encoding = TTextEncoding::Utf8;
        file.Format.Mark = true;
        file.Format.OddLastByte = false;
    }
    try {
        SaveTextLines(FOutput, TLineSource(file.Lines), file.Format);
    } catch (const Exception& e) {
        Ask(TQuestion::Tell, TQuestion::Error,
            u"The merge result was not saved; it is still in the window.\n\n" + e.Message());
        return false;
    }
    // Reached only after a successful write. The stamp is taken anew so that the next Save does
    // not mistake this write for someone else's.
    FResult->Saved();
    FOutputStamp = FileStamp(FOutput);
    // Saving with conflicts left still succeeds, but the exit code stays 1, even if an earlier
    // save was clean.
    FSavedClean = file.Conflicts == 0;
    Tell({TDocumentChange::Texts});
    return true;
}

bool TMergeDocument::MayClose()
{
    if (Modified()) {
        switch (Ask(TQuestion::YesNoCancel, TQuestion::Ask, u"Save the merge result to " + ShownName(FOutput) + u"?")) {
        case TAnswer::Yes:
            if (!Save())
                return false;
            break;
        // Goes on to the second question, unless an earlier save was clean: the file on disk then
        // still holds that resolved result.
        case TAnswer::No: break;
        default: return false;
        }
    }
    // Without a result, as after a failed merge, closing needs no question.
    if (FResult && !FSavedClean) {
        // This can be 0 for a merge that had no conflicts but was never saved, hence the second
        // wording.
        const size_t open = FResult->Modified() ? FResult->OpenConflicts() : FResult->File().Conflicts;
        std::u16string why = open > 0 ? ConflictsLeftText() + u" in the result"
                                      : std::u16string(u"The resolved result is not saved");
        return Ask(TQuestion::YesNo, TQuestion::Warning,
                   why + u"; the merge counts as not done.\n\nClose anyway?") == TAnswer::Yes;
    }
    return true;
}

} // namespace zw
