/*
 * Checks both inputs and the output target, compares the files, builds the whole diff in memory
 * and only then sends it to the output file or to the caller's writer. Failures inside the try
 * become text in errorText and exit code 2.
 */
#include "HeadlessUnified.h"

#include "Headless.h"
#include "UnifiedDiff.h"
#include "compare/Comparison.h"
#include "text/FileAccess.h"
#include "base/Exception.h"

namespace zw {

int RunHeadlessUnified(const TCommandLine& command, const TByteWriter& toStandardOutput, std::u16string& errorText)
{
    errorText.clear();
    // Outside the try: the command must hold two names, or at() throws to the caller.
    const std::u16string& left = command.Args.at(0);
    const std::u16string& right = command.Args.at(1);
    // Checked as the export checks them, with the same messages.
    for (const std::u16string* name : {&left, &right})
        if (errorText = HeadlessInputProblem(*name); !errorText.empty())
            return 2;
    try {
        // Before the comparison's work, and so before anything is written.
        if (!command.Output.empty())
            CheckWriteTarget(command.Output, {left, right});
        const TComparison comparison = CompareFiles(left, right, command.Options);
        // Null when that label was not given, which makes PatchNameOf use the path and the file's
        // time.
        const auto label = [&](size_t i) { return i < command.Labels.size() ? &command.Labels[i] : nullptr; };
        const TUnifiedDiff diff =
            MakeUnifiedDiff(comparison, PatchNameOf(left, label(0)), PatchNameOf(right, label(1)), command.Context);
        // A named output file is written even for an empty diff; the writer is not called for one.
        if (!command.Output.empty()) {
            WriteFileSafely(command.Output, diff.Bytes);
        } else if (!diff.Bytes.empty() && !toStandardOutput(diff.Bytes)) {
            errorText = u"standard output cannot be written";
            return 2;
        }
        return diff.Differs ? 1 : 0;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
