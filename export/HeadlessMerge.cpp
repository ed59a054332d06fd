#include "HeadlessMerge.h"

#include "Headless.h"
#include "compare/MergedFile.h"
#include "text/FileAccess.h"
#include "base/Decimal.h"
#include "base/Exception.h"

namespace zw {

namespace {

bool IsAsciiText(const std::u16string& s)
{
    for (const char16_t c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// A character that LOCAL's encoding cannot hold can come only from another
// encoding or from a label: only then is the result looked through before
// anything is written.
void CheckEncodable(const TMerge& merge, const TMergedFile& merged, const TMergeMarkers& markers)
{
    const TTextEncoding encoding = merged.Format.Encoding;
    bool mixed = false;
    for (const TMergeFile f : {TMergeFile::Base, TMergeFile::Remote})
        mixed = mixed || merge.File(f).Format.Encoding != encoding;
    for (const std::u16string& label : markers.Labels)
        mixed = mixed || !IsAsciiText(label);
    if (!mixed)
        return;
    std::vector<TUnencodable> found = FindUnencodable(TLineSource(merged.Lines), encoding);
    if (!found.empty())
        throw EUnencodable(encoding, std::move(found));
}

} // namespace

int RunHeadlessMerge(const TCommandLine& command, const TByteWriter& toStandardOutput, std::u16string& errorText,
                     std::u16string& conflictsText)
{
    errorText.clear();
    conflictsText.clear();
    const std::array<std::u16string, 3> names{command.Args.at(0), command.Args.at(1), command.Args.at(2)};
    for (const std::u16string& name : names)
        if (errorText = HeadlessInputProblem(name); !errorText.empty())
            return 2;
    try {
        // Before the merge's work, and so before anything is written. OUT
        // may be an input (git merge-file writes over LOCAL): all three are
        // read whole first and OUT is replaced only once it is complete.
        if (!command.Output.empty())
            CheckWriteTarget(command.Output, {});
        const TMerge merge = MergeFiles(names, command.Options, command.MergeStyle);
        TMergeMarkers markers;
        for (size_t f = 0; f < 3; ++f)
            markers.Labels[f] = f < command.Labels.size() ? command.Labels[f] : names[f];
        markers.Size = command.MarkerSize;
        using enum TCommandLine::TFavor;
        const TConflictChoice favor = command.Favor == Ours     ? TConflictChoice::Local
                                      : command.Favor == Theirs ? TConflictChoice::Remote
                                      : command.Favor == Union  ? TConflictChoice::LocalThenRemote
                                                                : TConflictChoice::Open;
        const std::vector<TConflictChoice> choices(merge.Conflicts(), favor);
        const TMergedFile merged = MakeMergedFile(merge, markers, choices);
        CheckEncodable(merge, merged, markers);
        TFileEncoder encoder(TLineSource(merged.Lines), merged.Format);
        if (!command.Output.empty()) {
            WriteFileSafely(command.Output, [&](std::string& piece) { return encoder.Next(piece); });
        } else {
            std::string piece;
            while (encoder.Next(piece))
                if (!toStandardOutput(piece)) {
                    errorText = u"standard output cannot be written";
                    return 2;
                }
        }
        if (merged.Conflicts == 0)
            return 0;
        conflictsText = merged.Conflicts == 1 ? u"1 conflict" : Decimal(merged.Conflicts) + u" conflicts";
        return 1;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
