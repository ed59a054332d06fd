#include "Headless.h"

#include "compare/ComparisonRows.h"
#include "text/FileAccess.h"
#include "text/ShownName.h"
#include "text/TextFile.h"
#include "engine/LineComparer.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <new>

namespace zw {

namespace {

constexpr std::u16string_view kUsage = u"Aufruf: zwilix --export AUSGABE LINKS RECHTS";

// Each file is read straight into its line store; the comparer's steps and
// the two stores are all the export needs, so no record and no row is ever
// held as a string.
TComparisonRows Compare(const std::u16string& left, const std::u16string& right)
{
    TDecodedLines leftLines = LoadTextLines(left);
    TDecodedLines rightLines = LoadTextLines(right);
    EditScript steps = AlignLines(leftLines.Lines, rightLines.Lines);
    return TComparisonRows(std::move(leftLines.Lines), std::move(rightLines.Lines), std::move(steps));
}

} // namespace

bool IsHeadlessExportCommand(const std::vector<std::u16string>& args)
{
    return !args.empty() && args.front() == u"--export";
}

int RunHeadlessExport(const std::vector<std::u16string>& args, std::u16string& errorText, const TClock& clock)
{
    errorText.clear();
    if (args.size() != 4 || !IsHeadlessExportCommand(args)) {
        errorText = kUsage;
        return 2;
    }
    const std::u16string& out = args[1];
    const std::u16string& left = args[2];
    const std::u16string& right = args[3];
    for (const std::u16string* name : {&left, &right}) {
        const TFileKind kind = FileKind(*name);
        if (kind == TFileKind::Missing) {
            errorText = u"Datei \"" + ShownName(*name) + u"\" nicht gefunden.";
            return 2;
        }
        if (kind != TFileKind::File) {
            errorText = OpenErrorText(*name, NotAFileReason(kind));
            return 2;
        }
    }
    try {
        // Before the comparison's work, and so before anything is written.
        CheckWriteTarget(out, {left, right});
        const TComparisonRows rows = Compare(left, right);
        WriteExport(out, rows, left, right, clock);
        return rows.Counts().Identical() ? 0 : 1;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
