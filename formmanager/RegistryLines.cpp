/*
 * Turns one tab-separated registry line into a name, a text number and a level number.
 * ParseRegistryLine drives the rest: it splits the line, passes the second field to ParseResID,
 * which cleans it before reading digits, and maps the third to a level. No state is kept between
 * calls, and a refused line comes back as nullopt.
 */
#include "RegistryLines.h"

#include "locale/UserLevels.h"

namespace zw {

std::vector<std::u16string> SplitRegistryFields(std::u16string_view line)
{
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (size_t tab = line.find(u'\t'); tab != std::u16string_view::npos; tab = line.find(u'\t', start)) {
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    // A tab at the very end adds no field, so "TrailingTab\t5\t" gives two fields and
    // ParseRegistryLine refuses it.
    if (start < line.size())
        fields.emplace_back(line.substr(start));
    return fields;
}

std::u16string CleanNumberText(std::u16string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    std::u16string kept;
    for (size_t i = first; i < last; ++i) {
        const char16_t c = text[i];
        if ((c >= u'0' && c <= u'9') || ((c == u'+' || c == u'-') && kept.empty()))
            kept.push_back(c);
    }
    if (kept.empty() || kept == u"+" || kept == u"-")
        return u"0";
    return kept;
}

std::optional<std::int32_t> ParseResID(std::u16string_view text)
{
    const std::u16string clean = CleanNumberText(text);
    size_t i = 0;
    bool negative = false;
    // CleanNumberText falls back to "0", so clean has a first character to look at.
    if (clean[0] == u'+' || clean[0] == u'-') {
        negative = clean[0] == u'-';
        i = 1;
    }
    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < clean.size(); ++i) {
        value = value * 10 + (clean[i] - u'0');
        // Testing after each digit keeps value near 2^31 before the next multiplication, so the
        // 64-bit sum cannot overflow however many digits follow.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<TRegistryEntry> ParseRegistryLine(std::u16string_view line)
{
    if (line.find(u'\t') == std::u16string_view::npos)
        return std::nullopt;
    std::vector<std::u16string> fields = SplitRegistryFields(line);
    if (fields.size() != 3)
        return std::nullopt;
    const std::optional<std::int32_t> resId = ParseResID(fields[1]);
    if (!resId)
        return std::nullopt;
    TRegistryEntry entry;
    entry.Name = std::move(fields[0]);
    entry.ResID = *resId;
    entry.LevelID = LevelToNumber(LevelFromName(fields[2]));
    return entry;
}

} // namespace zw
