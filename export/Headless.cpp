#include "Headless.h"

#include "FolderSwitches.h"
#include "HeadlessFolders.h"
#include "MatchSwitches.h"
#include "compare/Comparison.h"
#include "text/FileAccess.h"
#include "text/ShownName.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <algorithm>
#include <new>

namespace zw {

namespace {

constexpr std::u16string_view kUsage = u"Aufruf: zwilix --export AUSGABE LINKS RECHTS";

} // namespace

bool IsHeadlessExportCommand(const std::vector<std::u16string>& args)
{
    return !args.empty() && args.front() == u"--export";
}

std::u16string HeadlessInputProblem(const std::u16string& name)
{
    const TFileKind kind = FileKind(name);
    if (kind == TFileKind::Missing)
        return u"Datei \"" + ShownName(name) + u"\" nicht gefunden.";
    if (kind != TFileKind::File)
        return OpenErrorText(name, NotAFileReason(kind));
    return {};
}

int RunHeadlessExport(const std::vector<std::u16string>& given, std::u16string& errorText, const TClock& clock)
{
    errorText.clear();
    TMatchOptions options;
    bool optionsGiven = false;
    std::vector<std::u16string> args = TakeMatchSwitches(SplitBundledSwitches(given), options, optionsGiven);
    std::vector<std::u16string> labels;
    if (!TakeLabels(args, labels, errorText))
        return 2;
    TFolderSwitches folders;
    if (!TakeFolderSwitches(args, folders, errorText))
        return 2;
    // The window's switches mean nothing here; the export's names may be
    // spelt like them.
    const size_t exportAt = static_cast<size_t>(std::find(args.begin(), args.end(), u"--export") - args.begin());
    std::vector<std::u16string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool name = i >= exportAt && i < exportAt + 4;
        if (name || (args[i] != u"--readonly-left" && args[i] != u"--readonly-right"))
            kept.push_back(std::move(args[i]));
    }
    args = std::move(kept);
    if (args.size() != 4 || !IsHeadlessExportCommand(args)) {
        errorText = kUsage;
        return 2;
    }
    const std::u16string& out = args[1];
    const std::u16string& left = args[2];
    const std::u16string& right = args[3];
    if (AreFolders(left, right))
        return WriteFolderReport(out, left, right, folders, options, optionsGiven, errorText);
    for (const std::u16string* name : {&left, &right})
        if (errorText = HeadlessInputProblem(*name); !errorText.empty())
            return 2;
    try {
        // Before the comparison's work, and so before anything is written.
        CheckWriteTarget(out, {left, right});
        // The same comparison the window makes: each file read straight into
        // its line store, and rows made only as they are written.
        const TComparison comparison = CompareFiles(left, right, options);
        // The header names the files as the labels say, where there are any.
        WriteExport(out, comparison.Rows(), labels.size() > 0 ? labels[0] : left,
                    labels.size() > 1 ? labels[1] : right, clock);
        return comparison.Counts().Identical() ? 0 : 1;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
