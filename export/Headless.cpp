#include "Headless.h"

#include "HeadlessFolders.h"
#include "compare/Comparison.h"
#include "text/FileAccess.h"
#include "text/ShownName.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <stdexcept>

namespace zw {

std::u16string HeadlessInputProblem(const std::u16string& name)
{
    const TFileKind kind = FileKind(name);
    if (kind == TFileKind::Missing)
        return u"Datei \"" + ShownName(name) + u"\" nicht gefunden.";
    if (kind != TFileKind::File)
        return OpenErrorText(name, NotAFileReason(kind));
    return {};
}

int RunHeadlessExport(const TCommandLine& command, std::u16string& errorText, const TClock& clock)
{
    errorText.clear();
    if (command.Command != TCommand::Export || command.Args.size() != 4 || !IsHeadlessExportCommand(command.Args))
        throw std::logic_error("an export run with a command line that is no export");
    const std::u16string& out = command.Args[1];
    const std::u16string& left = command.Args[2];
    const std::u16string& right = command.Args[3];
    const TMatchOptions& options = command.Options;
    const std::vector<std::u16string>& labels = command.Labels;
    if (AreFolders(left, right))
        return WriteFolderReport(out, left, right, command.Folders, options, command.OptionsGiven, errorText);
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
