#include "document/CompareDocument.h"

#include "base/Decimal.h"
#include "base/Exception.h"
#include "text/FileEncoder.h"
#include "text/FormatName.h"
#include "text/TextFile.h"

#include <algorithm>

namespace zw {

namespace {

const char16_t* SideName(TSide side) { return side == TSide::Left ? u"left" : u"right"; }

std::u16string EncodingProse(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Ansi ? u"the ANSI code page" : EncodingName(encoding);
}

// Why a name cannot be compared, before reading starts; empty when it can.
std::u16string ProblemOf(const std::u16string& name)
{
    if (name.empty())
        return u"No file named";
    switch (FileKind(name)) {
    case TFileKind::Missing: return u"Not found";
    case TFileKind::Directory: return u"A folder, not a file";
    case TFileKind::Device: return u"Not a file";
    case TFileKind::File: break;
    }
    try {
        TFileReader open(name);
    } catch (const Exception&) {
        return u"Cannot be read";
    }
    return {};
}

} // namespace

std::u16string UnencodableQuestion(const std::u16string& shown, TTextEncoding encoding, size_t line)
{
    return shown + u" holds characters that " + EncodingProse(encoding) + u" cannot hold (first in line " + Decimal(line + 1) +
           u").\n\nSave it as UTF-8 with a byte-order mark instead?";
}

TCompareDocument::TCompareDocument(TJobEnded ended) : FEnded(std::move(ended)) {}

TCompareDocument::~TCompareDocument()
{
    FJob.reset();
    FSettleJob.reset();
    FRetired.clear();
}

void TCompareDocument::SetLabels(std::vector<std::u16string> labels, const std::vector<std::u16string>& files)
{
    FLabels.clear();
    for (size_t i = 0; i < labels.size() && i < 2; ++i)
        FLabels.push_back({std::move(labels[i]), i < files.size() ? files[i] : std::u16string()});
}

std::u16string TCompareDocument::FileOf(TSide side, const std::u16string& shown) const
{
    const size_t i = Index(side);
    return i < FLabels.size() && shown == FLabels[i].Text ? FLabels[i].Path : shown;
}

std::u16string TCompareDocument::ShownNameOf(TSide side, const std::u16string& file) const
{
    const size_t i = Index(side);
    return i < FLabels.size() && file == FLabels[i].Path ? FLabels[i].Text : file;
}

void TCompareDocument::SetReadOnly(TSide side, bool readOnly)
{
    FReadOnly[Index(side)] = readOnly;
    if (FEdits)
        FEdits->SetReadOnly(side, readOnly);
}

bool TCompareDocument::SetOptions(const TMatchOptions& options)
{
    const bool changed = !(options == FOptions);
    FOptions = options;
    TellTexts();
    if (!changed || !AnyModified())
        return false;
    DropSettling();
    FEdits->Realign(FOptions);
    Tell({TDocumentChange::Step});
    return true;
}

TAnswer TCompareDocument::Ask(TQuestion::TKind kind, TQuestion::TTone tone, std::u16string text) const
{
    // Without anyone to answer, nothing is replaced or thrown away.
    return FAsk ? FAsk(TQuestion{kind, tone, std::move(text)}) : TAnswer::Cancel;
}

void TCompareDocument::Tell(const TDocumentChange& change) const
{
    if (FChanged)
        FChanged(change);
}

bool TCompareDocument::Compare(const std::u16string& left, const std::u16string& right, int atOnceMs)
{
    // Changes not saved are not thrown away without asking.
    return MayDiscardChanges() && StartComparison(left, right, atOnceMs);
}

bool TCompareDocument::ReopenAs(TSide side, TTextEncoding encoding, int atOnceMs)
{
    if (!Comparison() || Comparing() || !MayDiscardChanges())
        return false;
    // Asked first: saving may have given the side another name.
    const std::u16string left = Comparison()->File(TSide::Left).Name;
    const std::u16string right = Comparison()->File(TSide::Right).Name;
    std::optional<TChosenEncoding>& chosen = FChosen[Index(side)];
    const std::optional<TChosenEncoding> before = chosen;
    chosen = TChosenEncoding{Comparison()->File(side).Name, encoding};
    if (StartComparison(left, right, atOnceMs))
        return true;
    chosen = before;
    return false;
}

std::optional<TTextEncoding> TCompareDocument::ChosenEncoding(TSide side) const
{
    const std::optional<TChosenEncoding>& chosen = FChosen[Index(side)];
    return chosen ? std::optional(chosen->Encoding) : std::nullopt;
}

bool TCompareDocument::StartComparison(const std::u16string& left, const std::u16string& right, int atOnceMs)
{
    // A name that cannot be compared is said in its side's name panel; the
    // shown comparison stays.
    FProblems[0] = {ProblemOf(left), left};
    FProblems[1] = {ProblemOf(right), right};
    for (TFileProblem& p : FProblems)
        if (p.What.empty())
            p.Name.clear();
    TellTexts();
    if (!FProblems[0].What.empty() || !FProblems[1].What.empty())
        return false;

    // The comparison still running is of no more use.
    FJob.reset();
    // A choice of encoding holds for its file only.
    TReadEncodings encodings;
    for (size_t s = 0; s < 2; ++s) {
        std::optional<TChosenEncoding>& chosen = FChosen[s];
        if (chosen && !SameFile(chosen->File, s == 0 ? left : right))
            chosen.reset();
        if (chosen)
            encodings[s] = chosen->Encoding;
    }
    // The files as they are now: a change from here on is a change to follow.
    FJobStamps[0] = FileStamp(left);
    FJobStamps[1] = FileStamp(right);
    FJobReadIn = encodings;
    // A match switch, or the same files again: the lines already read of a
    // file that is as it was are matched again, which is much quicker than
    // reading and decoding it.
    TReadSide read[2];
    for (const TSide side : {TSide::Left, TSide::Right}) {
        const size_t s = Index(side);
        if (FComparison && FAsRead[s] && FComparison->File(side).Name == (s == 0 ? left : right) &&
            FJobStamps[s] == FStamps[s] && FReadIn[s] == encodings[s])
            read[s] = {FComparison->Rows().SharedLines(side), FComparison->File(side)};
    }
    FJobStart = std::chrono::steady_clock::now();
    const auto matched = std::find_if(FMatched.begin(), FMatched.end(), [&](const auto& c) {
        return c->Options() == FOptions && read[0].Lines && c->Rows().SharedLines(TSide::Left) == read[0].Lines &&
               read[1].Lines && c->Rows().SharedLines(TSide::Right) == read[1].Lines;
    });
    if (matched != FMatched.end()) {
        TellTexts();
        Show(*matched);  // a copy: Show mends the list
        return true;
    }
    const auto ended = [this] {
        if (FEnded)
            FEnded(*this, TJob::Compare);
    };
    if (const std::shared_ptr<const TComparison> earlier = StartOfAgain(read[0].Lines, read[1].Lines)) {
        FJob = std::make_unique<TCompareJob>(earlier, FOptions, ended);
    } else {
        FJob = std::make_unique<TCompareJob>(left, right, FOptions, ended, encodings, std::move(read[0]),
                                             std::move(read[1]));
    }
    if (FJob->WaitFor(atOnceMs))
        JobEnded(TJob::Compare);
    return true;
}

// Of the comparisons kept of both sides' lines as read, the one to match
// them again from under the options now in force: one of the same key if
// there is one (its ids are taken as they are), else the latest of a finer
// key.
std::shared_ptr<const TComparison> TCompareDocument::StartOfAgain(const std::shared_ptr<const TLineStore>& left,
                                                                 const std::shared_ptr<const TLineStore>& right) const
{
    if (!left || !right)
        return nullptr;
    std::shared_ptr<const TComparison> start;
    for (auto c = FMatched.rbegin(); c != FMatched.rend(); ++c) {
        const TComparisonRows& rows = (*c)->Rows();
        if (rows.SharedLines(TSide::Left) != left || rows.SharedLines(TSide::Right) != right ||
            !CanCompareAgain(**c, FOptions))
            continue;
        if (SameKey((*c)->Options(), FOptions))
            return *c;
        if (!start)
            start = *c;
    }
    return start;
}

void TCompareDocument::CancelComparison()
{
    if (!FJob)
        return;
    // Destroying the job cancels it and waits the moment it takes to stop.
    FJob.reset();
    TellTexts();
}

void TCompareDocument::JobEnded(TJob which)
{
    ForgetStopped();
    std::unique_ptr<TCompareJob>& slot = which == TJob::Compare ? FJob : FSettleJob;
    if (!slot || !slot->Ended())
        return;
    const std::unique_ptr<TCompareJob> job = std::move(slot);
    if (which == TJob::Settle) {
        // Rows paired otherwise than around the step: shown, the view kept.
        if (FEdits && FEdits->Settle(job->Result()))
            Tell({TDocumentChange::Settled});
        return;
    }
    TellTexts();
    if (auto result = job->Result()) {
        Show(std::move(result));
        return;
    }
    // Cancelled: the shown comparison stays as it was.
    if (const std::u16string error = job->ErrorText(); !error.empty())
        throw Exception(error);
}

void TCompareDocument::WaitForComparison()
{
    if (FJob && FJob->WaitFor(24 * 60 * 60 * 1000))
        JobEnded(TJob::Compare);
}

void TCompareDocument::WaitForSettled()
{
    if (FSettleJob && FSettleJob->WaitFor(24 * 60 * 60 * 1000))
        JobEnded(TJob::Settle);
}

void TCompareDocument::Show(std::shared_ptr<const TComparison> comparison)
{
    std::erase_if(FMatched, [&](const std::shared_ptr<const TComparison>& c) {
        return c == comparison || c->Options() == comparison->Options() ||
               c->Rows().SharedLines(TSide::Left) != comparison->Rows().SharedLines(TSide::Left) ||
               c->Rows().SharedLines(TSide::Right) != comparison->Rows().SharedLines(TSide::Right);
    });
    // A few: each holds a byte a row, its blocks and the ids of its key
    // (four bytes a line, shared by those of one key); the lines are shared.
    constexpr size_t kMatchedKept = 4;
    if (FMatched.size() == kMatchedKept)
        FMatched.erase(FMatched.begin());
    FMatched.push_back(comparison);
    FComparison = std::move(comparison);
    DropSettling();
    FEdits.reset();
    if (!FComparison->Binary()) {
        FEdits = std::make_unique<TEditSession>(FComparison);
        FEdits->SetReadOnly(TSide::Left, FReadOnly[0]);
        FEdits->SetReadOnly(TSide::Right, FReadOnly[1]);
    }
    TDocumentChange change{TDocumentChange::Rows};
    for (size_t s = 0; s < 2; ++s) {
        change.ChangedOnDisk[s] = !(FStamps[s] == FJobStamps[s]);
        FStamps[s] = FJobStamps[s];
        FAsRead[s] = true;
        FReadIn[s] = FJobReadIn[s];
    }
    Tell(change);
}

std::u16string TCompareDocument::FileProblemText(TSide side) const
{
    const TFileProblem& p = FProblems[Index(side)];
    if (p.What.empty())
        return {};
    std::u16string text = p.What;
    if (!p.Name.empty())
        text += u": " + p.Name;
    if (FComparison)
        text += u" - the rows are of the earlier comparison";
    return text;
}

void TCompareDocument::FilesChanged(int atOnceMs)
{
    if (!FComparison || Comparing())
        return;
    const std::u16string left = Comparison()->File(TSide::Left).Name;
    const std::u16string right = Comparison()->File(TSide::Right).Name;
    if (FileStamp(left) == FStamps[0] && FileStamp(right) == FStamps[1])
        return;
    // Changes in the document are not replaced by the file's: saving asks
    // whether to overwrite the newer file.
    if (AnyModified())
        return;
    Compare(left, right, atOnceMs);
}

// A whole alignment of texts of no more use is cancelled and left to stop
// on its thread (it looks at its token only between pieces of its work):
// waited for, it would take milliseconds from the step that follows. Those
// that have stopped go here.
void TCompareDocument::DropSettling()
{
    ForgetStopped();
    if (!FSettleJob)
        return;
    FSettleJob->Cancel();
    FRetired.push_back(std::move(FSettleJob));
}

void TCompareDocument::ForgetStopped()
{
    std::erase_if(FRetired, [](const std::unique_ptr<TCompareJob>& job) { return job->Ended(); });
}

void TCompareDocument::StartSettling()
{
    DropSettling();
    if (!FEdits->Provisional())
        return;
    FSettleJob = std::make_unique<TCompareJob>(FEdits->FullAlignment(), [this] {
        if (FEnded)
            FEnded(*this, TJob::Settle);
    });
}

std::optional<size_t> TCompareDocument::Step(const TStepWork& work, bool nextDifference)
{
    if (!CanStep())
        return std::nullopt;
    // The whole alignment of the texts before this step is of no more use;
    // it would only take a processor from the step.
    DropSettling();
    const std::optional<size_t> row = work(*FEdits);
    if (!row)
        return row;
    TDocumentChange change{TDocumentChange::Step, row, nextDifference};
    Tell(change);
    // Behind the shown rows, the whole texts aligned; a step before it ends
    // cancels it.
    StartSettling();
    return row;
}

bool TCompareDocument::SaveSide(TSide side, std::u16string path, bool askIfChangedOnDisk)
{
    const size_t s = Index(side);
    const TComparedFile file = Comparison()->File(side);
    if (path.empty())
        path = file.Name;
    const std::u16string shown = ShownNameOf(side, path);
    // A file that is gone (its folder with it, perhaps) has nothing to
    // replace: the write says what the system finds.
    if (askIfChangedOnDisk && FileKind(path) != TFileKind::Missing && !(FileStamp(path) == FStamps[s]) &&
        Ask(TQuestion::YesNo, TQuestion::Warning,
            shown + u" was changed on disk since it was read.\n\nReplace it with the " + SideName(side) +
                u" side as it is in the window?") != TAnswer::Yes)
        return false;
    const TLineStore& lines = Comparison()->Rows().Lines(side);
    TTextFormat format = file.Format;
    const std::vector<TUnencodable> lost = FindUnencodable(TLineSource(lines), format.Encoding, 1);
    if (!lost.empty()) {
        if (Ask(TQuestion::OkCancel, TQuestion::Warning, UnencodableQuestion(shown, format.Encoding, lost[0].Line)) !=
            TAnswer::Ok)
            return false;
        format.Encoding = TTextEncoding::Utf8;
        format.Mark = true;
        format.OddLastByte = false;
    }
    try {
        SaveTextLines(path, TLineSource(lines), format);
    } catch (const Exception& e) {
        if (IsReadOnlyFile(path) &&
            Ask(TQuestion::YesNo, TQuestion::Warning,
                shown + u" is read-only.\n\nSave the " + SideName(side) + u" side under another name?") ==
                TAnswer::Yes) {
            SaveSideAsAsked(side);
            return !Modified(side);
        }
        Ask(TQuestion::Tell, TQuestion::Error,
            u"The " + std::u16string(SideName(side)) + u" side was not saved; the changes are still in the window.\n\n" +
                e.Message());
        return false;
    }
    const bool renamed = path != file.Name;
    // The file holds the chosen encoding's bytes (under its new name), or
    // UTF-8's with their mark, which say so themselves.
    if (FChosen[s] && format.Encoding != FChosen[s]->Encoding)
        FChosen[s].reset();
    else if (FChosen[s])
        FChosen[s]->File = path;
    DropSettling();
    FEdits->Saved(side, TComparedFile{path, format, false});
    // What was just written is no change to follow.
    FStamps[s] = FJobStamps[s] = FileStamp(path);
    FAsRead[s] = false;
    if (renamed)
        Tell({TDocumentChange::Files});
    Tell({TDocumentChange::Step});
    return true;
}

bool TCompareDocument::SaveChanges()
{
    if (!FEdits)
        return false;
    for (TSide side : {TSide::Left, TSide::Right})
        if (Modified(side) && !SaveSide(side, {}, true))
            return false;
    return true;
}

bool TCompareDocument::SaveSideAs(TSide side, const std::u16string& path)
{
    if (!FEdits || path.empty())
        return false;
    // The other side's file is not replaced by this one's text.
    if (SameFile(path, Comparison()->File(Opposite(side)).Name)) {
        Ask(TQuestion::Tell, TQuestion::Warning, u"That is the file of the other side; choose another name.");
        return false;
    }
    return SaveSide(side, path, SameFile(path, Comparison()->File(side).Name));
}

void TCompareDocument::SaveSideAsAsked(TSide side)
{
    if (!FEdits || !FAskName)
        return;
    if (const std::u16string path = FAskName(side, Comparison()->File(side).Name); !path.empty())
        SaveSideAs(side, path);
}

bool TCompareDocument::MayDiscardChanges()
{
    if (!AnyModified())
        return true;
    std::u16string which;
    for (TSide side : {TSide::Left, TSide::Right})
        if (Modified(side))
            which += u"\n" + ShownNameOf(side, Comparison()->File(side).Name);
    switch (Ask(TQuestion::YesNoCancel, TQuestion::Ask, u"Save the changes to" + which + u"?")) {
    case TAnswer::Yes: return SaveChanges();
    case TAnswer::No: return true;
    default: return false;
    }
}

} // namespace zw
