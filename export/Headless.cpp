#include "Headless.h"

#include "compare/ComparisonModel.h"
#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "engine/LineComparer.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <climits>
#include <new>

namespace zw {

namespace {

constexpr std::u16string_view kUsage = u"Aufruf: zwilix --export AUSGABE LINKS RECHTS";

// A fixed-pitch stand-in for the list font: the widths do not reach the file.
int FixedPitch(std::u16string_view s)
{
    return s.size() > static_cast<size_t>(INT_MAX / 8) ? INT_MAX : static_cast<int>(s.size() * 8);
}

// Each stage's input is released before the next stage allocates, so the
// memory is reused instead of grown.
TComparison Compare(const std::u16string& left, const std::u16string& right)
{
    TLineDiffList diffs;
    {
        TStringList leftLines, rightLines;
        LoadStringsFromFile(leftLines, left);
        LoadStringsFromFile(rightLines, right);
        diffs = TLineComparer::Compare(leftLines, rightLines);
    }
    return BuildComparison(diffs, FixedPitch, FixedPitch, TRowLists::LeftOnly);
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
        if (!FileExists(*name)) {
            errorText = u"Datei \"" + *name + u"\" nicht gefunden.";
            return 2;
        }
    }
    try {
        const TComparison c = Compare(left, right);
        WriteExport(out, c.LeftRows, left, right, clock);
        return c.Identical() ? 0 : 1;
    } catch (const std::exception& e) {
        errorText = ExceptionText(e);
        return 2;
    }
}

} // namespace zw
