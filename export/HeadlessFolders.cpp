/*
 * Compares two folder trees, or two files under the brief command, and turns the judged pairs into
 * diff-style output or a tab-separated report. Switches become filters and tree options,
 * CompareTrees walks with them, and a sink callback words each pair and raises the exit code.
 * RunHeadlessFolders prints through a gathering buffer, with unified diffs already made on
 * workers. WriteFolderReport instead runs the walk on its own thread and passes the text to the
 * file writer through one bounded, mutex-guarded string. In both, the filters must outlive the
 * walk, because the options only point at them.
 */
#include "HeadlessFolders.h"

#include "Headless.h"
#include "UnifiedDiff.h"
#include "compare/Comparison.h"
#include "folders/TreeCompare.h"
#include "text/FileAccess.h"
#include "base/Cancel.h"
#include "base/Exception.h"
#include "base/Unicode.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zw {

namespace {

// Names go out through FileNameBytes rather than a plain UTF-8 conversion, so that names whose
// bytes are not UTF-8 come out with the bytes they have on disk.
std::string Bytes(std::u16string_view text) { return FileNameBytes(text); }

// The filters of both trees: the command line's patterns, and on request
// each tree's own top .gitignore. Throws EFOpenError for an --exclude-from
// file that cannot be read.
struct TTreeFilters {
    // Index 0 is the left tree and 1 the right, as in the other two-element arrays here.
    TNameFilter Side[2];

    TTreeFilters(const TFolderSwitches& s, const std::u16string tops[2])
    {
        // The patterns of the command line are gathered once and then copied to both sides, so
        // each list file is read a single time.
        TNameFilter common;
        for (const std::u16string& p : s.Exclude)
            common.Exclude(p);
        for (const std::u16string& p : s.Include)
            common.Include(p);
        for (const std::u16string& file : s.ExcludeFrom)
            common.ExcludeLines(ReadFileBytes(file));
        for (int side = 0; side < 2; ++side) {
            // Each side starts from its own copy, so the lines of one tree's .gitignore do not
            // filter the other tree. They are added last, after the patterns of the command line.
            Side[side] = common;
            const std::u16string ignore = PathOf(tops[side], u".gitignore");
            if (s.Gitignore && FileExists(ignore))
                Side[side].ExcludeLines(ReadFileBytes(ignore));
        }
    }
};

// The result holds pointers into filters, so filters must stay alive and in place for as long as
// the options are used; both callers keep it as a local beside them.
TTreeOptions TreeOptionsOf(const TFolderSwitches& s, const TMatchOptions& match, bool matchGiven,
                           const TTreeFilters& filters)
{
    TTreeOptions o;
    o.Recursive = s.Recursive;
    o.Judge = s.Quick ? TJudgement::SizeAndTime : TJudgement::Content;
    o.Match = match;
    o.MatchGiven = matchGiven;
    o.AbsentAsEmpty = s.AbsentAsEmpty;
    // A side without patterns gets a null pointer instead of an empty filter.
    for (int side = 0; side < 2; ++side)
        o.Filter[side] = filters.Side[side].Empty() ? nullptr : &filters.Side[side];
    return o;
}

// A switch on diff's "diff ..." line, quoted for the shell where it must be.
std::string ShellQuoted(std::u16string_view arg)
{
    const std::string bytes = FileNameBytes(arg);
    // An empty argument counts as special from the start, since unquoted it would vanish from the
    // line; it comes out as ''.
    bool special = bytes.empty(), singleQuote = false, doubleSafe = true;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Some characters are special only by position: # and ~ at the start of a word, and a
        // brace when it is the whole argument. So a~ stays bare while ~a is quoted. Bytes from 127
        // up are not in the list and force quotes.
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("%+,-./:]_@").find(static_cast<char>(c)) != std::string_view::npos ||
                          ((c == '#' || c == '~') && i > 0) || ((c == '{' || c == '}') && bytes.size() > 1);
        if (c == '\'')
            singleQuote = true;
        // These keep a meaning inside double quotes or are not printable ASCII, so an argument
        // with one of them is put in single quotes even if it holds a single quote itself.
        if (c == '"' || c == '$' || c == '`' || c == '\\' || c < 32 || c >= 127)
            doubleSafe = false;
        special = special || !safe;
    }
    if (!special)
        return bytes;
    // Double quotes are used only where they spare escaping a single quote: it's becomes "it's",
    // while *.o becomes '*.o'.
    if (singleQuote && doubleSafe)
        return "\"" + bytes + "\"";
    std::string quoted = "'";
    // Inside single quotes nothing can be escaped, so each single quote closes the string, adds an
    // escaped quote and opens it again: it's $5 becomes 'it'\''s $5'.
    for (const char c : bytes)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The report's short words, as in "file against folder"; the lines printed in diff's style take
// theirs from DiffKindWord.
std::u16string KindWord(TEntryKind kind)
{
    switch (kind) {
    case TEntryKind::File: return u"file";
    case TEntryKind::Folder: return u"folder";
    case TEntryKind::Link: return u"link";
    default: return u"special file";
    }
}

// diff's name of an entry's kind.
std::string DiffKindWord(const TTreePair& pair, int side)
{
    switch (pair.Kind[side]) {
    // A file is called empty only when its size is known to be 0; with an unknown size it is a
    // plain regular file.
    case TEntryKind::File: return pair.SizeKnown[side] && pair.Size[side] == 0 ? "regular empty file" : "regular file";
    case TEntryKind::Folder: return "directory";
    case TEntryKind::Link: return "symbolic link";
    default: return "special file";
    }
}

// For "sub/y" this gives "sub", and for a name right below the top, such as "y", an empty string.
std::u16string ParentOf(std::u16string_view relative)
{
    const size_t slash = relative.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string() : std::u16string(relative.substr(0, slash));
}

std::u16string NameOf(std::u16string_view relative)
{
    const size_t slash = relative.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? relative : relative.substr(slash + 1));
}

// Standard output gathered into pieces, so that trees with many differences
// do not cost a system call a line. A piece is handed on once it is large,
// once a moment has passed since the last (a long walk still shows its lines
// as it goes), before anything goes to standard error (both keep their order
// where they meet), and at the end.
class TGatheredOutput {
public:
    // Only a reference to the writer is kept, so the writer must outlive this object.
    explicit TGatheredOutput(const TByteWriter& to) : FTo(to) {}
    TGatheredOutput(const TGatheredOutput&) = delete;
    TGatheredOutput& operator=(const TGatheredOutput&) = delete;

    void Add(std::string_view bytes)
    {
        FPending += bytes;
        if (FPending.size() >= kPiece)
            Flush();
    }
    // Hands on what waits once it has waited long enough (the clock asked
    // every so many pairs, not for each).
    void Tick()
    {
        // The clock is read on every 64th call at most, and only when something waits, so a piece
        // can wait somewhat longer than kMoment.
        if (++FTicks % 64 == 0 && !FPending.empty() && std::chrono::steady_clock::now() - FLast >= kMoment)
            Flush();
    }
    // False once any piece could not be written.
    bool Flush()
    {
        if (!FPending.empty()) {
            // The writer is called before FOk is looked at, so later pieces are still tried after
            // a failure, while FOk, once false, stays false.
            FOk = FTo(FPending) && FOk;
            FPending.clear();
        }
        FLast = std::chrono::steady_clock::now();
        return FOk;
    }

private:
    static constexpr size_t kPiece = 64 * 1024;
    static constexpr std::chrono::milliseconds kMoment{100};
    const TByteWriter& FTo;
    std::string FPending;
    std::chrono::steady_clock::time_point FLast = std::chrono::steady_clock::now();
    unsigned FTicks = 0;
    bool FOk = true;
};

// What one run shares between its callbacks. Code only rises: differences lift it to at least 1,
// an unreadable entry sets 2, and no later pair lowers it.
struct TFolderRun {
    const TCommandLine& Command;
    std::u16string Top[2];
    bool Unified = false;
    std::string SwitchLine;  // "diff -ruN", for the line before each file's diff
    int Code = 0;

    std::u16string Path(const TTreePair& p, int side) const { return PathOf(Top[side], p.Relative[side]); }

    // Runs on a worker: the unified diff of a pair of files that differ.
    void MakeDiff(TTreePair& p) const
    {
        // A Missing side passes as well: a file that exists on one side only is then diffed
        // against nothing. Links, folders and special files get no diff.
        const bool files = (p.Kind[0] == TEntryKind::File || p.Kind[0] == TEntryKind::Missing) &&
                           (p.Kind[1] == TEntryKind::File || p.Kind[1] == TEntryKind::Missing);
        if (!Unified || p.Status != TPairStatus::Different || !files)
            return;
        const std::u16string names[2] = {Path(p, 0), Path(p, 1)};
        // A missing side is read from the null device, yet the diff's headers keep the path the
        // file would have had.
        const auto read = [&](int s) { return p.Kind[s] == TEntryKind::Missing ? std::u16string(u"/dev/null") : names[s]; };
        // Placed as the diff of two files is (readable unless the switches say).
        const TComparison comparison = CompareFiles(read(0), read(1), Command.Options);
        if (comparison.Binary()) {
            if (!comparison.SameBytes())
                p.Made = "Binary files " + Bytes(names[0]) + " and " + Bytes(names[1]) + " differ\n";
            return;
        }
        const auto patchName = [&](int s) {
            // The missing side carries the epoch as its time, since there is no file to take a
            // time from.
            return p.Kind[s] == TEntryKind::Missing ? TPatchName{names[s], EpochTime()} : PatchNameOf(names[s], nullptr);
        };
        const TUnifiedDiff diff = MakeUnifiedDiff(comparison, patchName(0), patchName(1), Command.Context);
        if (diff.Differs)
            p.Made = SwitchLine + " " + DiffQuotedName(names[0]) + " " + DiffQuotedName(names[1]) + "\n" + diff.Bytes;
    }

    // What diff prints for the pair; problems go to err.
    std::string Line(const TTreePair& p, std::string& err)
    {
        const auto raw = [&](int s) { return Bytes(Path(p, s)); };
        switch (p.Status) {
        case TPairStatus::Identical:
        case TPairStatus::IdenticalUnderSwitches:
            return {};
        case TPairStatus::Different:
            Code = std::max(Code, 1);
            // Links that differ have no unified diff, so they fall through to their own sentence
            // even under -u.
            if (Unified && p.Kind[0] != TEntryKind::Link)
                return p.Made;
            if (p.Kind[0] == TEntryKind::Link)
                return "Symbolic links " + raw(0) + " and " + raw(1) + " differ\n";
            return "Files " + raw(0) + " and " + raw(1) + " differ\n";
        case TPairStatus::OnlyLeft:
        case TPairStatus::OnlyRight: {
            const int side = p.Status == TPairStatus::OnlyLeft ? 0 : 1;
            // With -N a lone folder is walked instead; its files speak for it.
            if (Command.Folders.AbsentAsEmpty && p.Kind[side] == TEntryKind::Folder)
                return {};
            Code = std::max(Code, 1);
            // With top "a" and relative path "sub/y" this prints "Only in a/sub: y".
            return "Only in " + Bytes(PathOf(Top[side], ParentOf(p.Relative[side]))) + ": " +
                   Bytes(NameOf(p.Relative[side])) + "\n";
        }
        case TPairStatus::BothFolders:
            // A recursive walk shows the contents of common folders through their own pairs, and
            // the tops, whose relative path is empty, are not announced either way.
            if (Command.Folders.Recursive || p.Relative[0].empty())
                return {};
            return "Common subdirectories: " + raw(0) + " and " + raw(1) + "\n";
        case TPairStatus::KindsDiffer:
            Code = std::max(Code, 1);
            return "File " + raw(0) + " is a " + DiffKindWord(p, 0) + " while file " + raw(1) + " is a " +
                   DiffKindWord(p, 1) + "\n";
        case TPairStatus::Unreadable:
            Code = 2;
            err += "zwilix: " + Bytes(p.Reason) + "\n";
            return {};
        }
        return {};
    }
};

} // namespace

bool AreFolders(const std::u16string& left, const std::u16string& right)
{
    return FileKind(left) == TFileKind::Directory && FileKind(right) == TFileKind::Directory;
}

// The brief command counts whatever its names are, so RunHeadlessFolders must still tell folders
// from files. The size check comes before the arguments are indexed.
bool IsFolderCommand(const TCommandLine& command)
{
    return command.Command == TCommand::Brief ||
           (command.Command == TCommand::Unified && command.Args.size() == 2 &&
            AreFolders(command.Args[0], command.Args[1]));
}

int RunHeadlessFolders(const TCommandLine& command, const TByteWriter& toStandardOutput,
                       const TByteWriter& toStandardError, std::u16string& errorText)
{
    errorText.clear();
    // Two names are a precondition: at() throws outside the try block below, so a shorter list is
    // not turned into errorText.
    TFolderRun run{command, {command.Args.at(0), command.Args.at(1)}};
    run.Unified = !command.Folders.Brief;
    run.SwitchLine = "diff";
    for (const std::u16string& s : command.Switches)
        run.SwitchLine += " " + ShellQuoted(s);
    const bool folders = AreFolders(run.Top[0], run.Top[1]);
    if (folders && !command.Output.empty()) {
        errorText = u"--output takes the diff of two files, not of folders";
        return 2;
    }
    // A folder against a file ends here too, with the folder named as the problem.
    if (!folders)
        for (const std::u16string& name : run.Top)
            if (errorText = HeadlessInputProblem(name); !errorText.empty())
                return 2;
    // What was found before a failure is still said.
    TGatheredOutput out(toStandardOutput);
    try {
        const TTreeFilters filters(command.Folders, run.Top);
        const TTreeOptions options = TreeOptionsOf(command.Folders, command.Options, command.OptionsGiven, filters);
        bool writeFailed = false;
        // Called once for each judged pair. A failed write is only remembered here, so the walk
        // runs on and the failure is reported after it.
        const auto sink = [&](TTreePair& p) {
            std::string err;
            const std::string line = run.Line(p, err);
            out.Add(line);
            if (!err.empty() && (!out.Flush() || !toStandardError(err)))
                writeFailed = true;
            out.Tick();
        };
        if (folders) {
            CompareTrees(run.Top[0], run.Top[1], options, sink, [&](TTreePair& p) { run.MakeDiff(p); });
        } else {
            // Two files: the one pair, named by the names as given.
            TTreePair pair;
            // HeadlessInputProblem has already established that both names are regular files, so
            // the kinds are filled in by hand and JudgePair settles the status.
            pair.Kind[0] = pair.Kind[1] = TEntryKind::File;
            JudgePair(run.Top[0], run.Top[1], options, pair);
            sink(pair);
        }
        // The last piece must be out before the result is known; a failed write outranks the 0 or
        // 1 of the comparison.
        if (!out.Flush() || writeFailed) {
            errorText = u"standard output cannot be written";
            return 2;
        }
        return run.Code;
    } catch (const std::exception& e) {
        out.Flush();
        errorText = ExceptionText(e);
        return 2;
    }
}

int WriteFolderReport(const std::u16string& out, const std::u16string& left, const std::u16string& right,
                      const TFolderSwitches& switches, const TMatchOptions& match, bool matchGiven,
                      std::u16string& errorText)
{
    errorText.clear();
    const std::u16string tops[2] = {left, right};
    try {
        // Checked before the walk starts, so an unusable target costs no comparison.
        CheckWriteTarget(out, {});
        TFolderSwitches s = switches;
        s.Recursive = true;  // the report covers the whole trees
        const TTreeFilters filters(s, tops);
        const TTreeOptions options = TreeOptionsOf(s, match, matchGiven, filters);
        // Written by the walker thread without the mutex, so it may be read only after the join.
        int code = 0;
        // The walk runs while the report is written, piece by piece: the
        // pairs are never held all at once.
        std::string piece = "Zwilix folder comparison\nLeft: " + Bytes(left) + "\nRight: " + Bytes(right) + "\n\n";
        std::exception_ptr failed;
        bool done = false, abandoned = false;
        std::mutex m;
        std::condition_variable cv;
        // The header is the first text waiting, so it reaches the file before the walker's lines.
        std::string pending = std::move(piece);
        std::thread walker([&] {
            try {
                CompareTrees(left, right, options, [&](TTreePair& p) {
                    std::string line;
                    // Only a pair found on the right alone takes its path and folder slash from
                    // the right side.
                    const int side = p.Status == TPairStatus::OnlyRight ? 1 : 0;
                    switch (p.Status) {
                    case TPairStatus::Identical:
                        if (s.HideIdentical)
                            return;
                        line = "identical";
                        break;
                    case TPairStatus::IdenticalUnderSwitches:
                        if (s.HideIdentical)
                            return;
                        line = "identical under the switches";
                        break;
                    case TPairStatus::Different: line = "different"; code = std::max(code, 1); break;
                    case TPairStatus::OnlyLeft: line = "only left"; code = std::max(code, 1); break;
                    case TPairStatus::OnlyRight: line = "only right"; code = std::max(code, 1); break;
                    case TPairStatus::BothFolders:
                        // The tops themselves get no line, since their path below the tops is
                        // empty.
                        if (p.Relative[0].empty())
                            return;
                        line = "folders";
                        break;
                    case TPairStatus::KindsDiffer:
                        line = Bytes(KindWord(p.Kind[0]) + u" against " + KindWord(p.Kind[1]));
                        code = std::max(code, 1);
                        break;
                    case TPairStatus::Unreadable: line = "unreadable"; code = 2; break;
                    }
                    // A folder pair "sub" gives "folders", a tab and "sub/"; a file only on the
                    // right gives "only right", a tab and "sub/y".
                    line += "\t" + Bytes(p.Relative[side]);
                    if (p.Kind[side] == TEntryKind::Folder)
                        line += "/";
                    if (p.Status == TPairStatus::Unreadable)
                        line += "\t" + Bytes(p.Reason);
                    line += "\n";
                    std::unique_lock lock(m);
                    // The walker stops while 1,048,576 bytes or more are waiting, which bounds
                    // memory when the disk is slower than the walk. One line is added after the
                    // check, so the buffer can pass the limit by that line.
                    cv.wait(lock, [&] { return abandoned || pending.size() < (1u << 20); });
                    // Throwing is the way out of CompareTrees once the writer has given up.
                    if (abandoned)
                        throw ECancelled();
                    pending += line;
                    cv.notify_all();
                });
            } catch (...) {
                failed = std::current_exception();
            }
            std::lock_guard lock(m);
            done = true;
            cv.notify_all();
        });
        try {
            WriteFileSafely(out, [&](std::string& next) {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return done || !pending.empty(); });
                // Waiting text is handed over first, so this is reached only when the walk is done
                // and the buffer drained. A failed walk must throw here: returning false would end
                // the report as if it were complete.
                if (pending.empty()) {
                    if (failed)
                        std::rethrow_exception(failed);
                    return false;
                }
                // The swap passes on everything waiting without copying it, and the notify wakes a
                // walker that is waiting for room.
                next.swap(pending);
                cv.notify_all();
                return true;
            });
        } catch (...) {
            {
                std::lock_guard lock(m);
                // Set before the join, because a walker waiting for room would otherwise never
                // wake and the join would hang. The inner block releases the mutex, which the
                // walker needs in order to finish.
                abandoned = true;
                cv.notify_all();
            }
            // A thread must be joined before its object is destroyed, and the walker uses locals
            // of this function by reference.
            walker.join();
            throw;
        }
        walker.join();
        return code;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
