// The line comparer under match options, by an independent route: the
// alignment of the lines under the options is the exact alignment of their
// match keys built as strings (with blank lines ignored, of the keys of the
// other lines), and the blank lines come back in order, in rows of their own.

#include "ComparerInput.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/LineComparer.h"

#include <algorithm>

using namespace zw;

namespace {

// Each byte one piece of a line: few pieces, so that lines match under the
// options far more often than exactly; byte 10 ends a line.
std::vector<std::u16string> Lines(std::string_view bytes)
{
    static const char16_t* pieces[] = {u"a", u"A", u"b", u" ", u"  ", u"\t", u"\u00E4", u"\u00C4", u"\u3000",
                                       u"\U00010400", u"\U00010428", u"\u00B5", u"\u039C", u"\u00DF", u"\u1E9E",
                                       u"\u03C2", u"\u03A3", u"\r", u"\v", u"\u00A0"};
    std::vector<std::u16string> lines(1);
    for (const char c : bytes) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b == 10)
            lines.emplace_back();
        else
            lines.back() += pieces[b % std::size(pieces)];
    }
    if (lines.size() > fuzz::kMaxElements)
        lines.resize(fuzz::kMaxElements);
    return lines;
}

std::vector<std::u16string> Keys(const std::vector<std::u16string>& lines, const TMatchOptions& match)
{
    std::vector<std::u16string> keys;
    for (const auto& line : lines)
        if (!match.IgnoreBlankLines || !IsBlankLine(line, match))
            AppendMatchKey(line, match, keys.emplace_back());
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: the match options; byte 1: the aligner's options; byte 2:
    // where the second list's bytes begin.
    if (size < 3)
        return 0;
    const TMatchOptions match{static_cast<TWhitespaceRule>(data[0] % 4), (data[0] & 4) != 0, (data[0] & 8) != 0};
    const AlignOptions options = fuzz::OptionsFrom(data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t split = std::min<std::size_t>(data[2] * 4, bytes.size());
    const std::vector<std::u16string> a = Lines(bytes.substr(0, split)), b = Lines(bytes.substr(split));

    const EditScript expected = AlignLines(fuzz::Store(Keys(a, match)), fuzz::Store(Keys(b, match)), options);
    const TLineAlignment got = AlignLines(fuzz::Store(a), fuzz::Store(b), match, options);
    ZW_FUZZ_CHECK(got.Blank.empty() || got.Blank.size() == got.Steps.size());

    EditScript kept;
    std::size_t i = 0, j = 0;
    for (std::size_t k = 0; k < got.Steps.size(); ++k) {
        const EditOp op = got.Steps[k];
        ZW_FUZZ_CHECK((op == EditOp::Added || i < a.size()) && (op == EditOp::Removed || j < b.size()));
        const bool blankA = op != EditOp::Added && match.IgnoreBlankLines && IsBlankLine(a[i], match);
        const bool blankB = op != EditOp::Removed && match.IgnoreBlankLines && IsBlankLine(b[j], match);
        if (blankA || blankB) {
            // Facing blank lines pair as equal; a blank line alone is flagged.
            ZW_FUZZ_CHECK(op == EditOp::Equal ? blankA && blankB : got.BlankAt(k));
        } else {
            ZW_FUZZ_CHECK(!got.BlankAt(k));
            kept.push_back(op);
        }
        if (op == EditOp::Equal)
            ZW_FUZZ_CHECK(LinesMatch(a[i], b[j], match));
        i += op != EditOp::Added;
        j += op != EditOp::Removed;
    }
    ZW_FUZZ_CHECK(i == a.size() && j == b.size());
    ZW_FUZZ_CHECK(kept == expected);
    return 0;
}
