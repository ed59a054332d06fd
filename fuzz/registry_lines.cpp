// The control registry's lines: splitting loses nothing, the number
// cleaning keeps exactly the digits and a leading sign, the 32-bit range is
// judged exactly, and a parsed entry written out again parses the same.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "base/Decimal.h"
#include "formmanager/RegistryLines.h"
#include "locale/UserLevels.h"

#include <string>

using namespace zw;

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void CheckSplit(std::u16string_view line)
{
    const std::vector<std::u16string> fields = SplitRegistryFields(line);
    std::u16string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ZW_FUZZ_CHECK(fields[i].find(u'\t') == std::u16string::npos);
        if (i > 0)
            joined += u'\t';
        joined += fields[i];
    }
    // An empty field after the last tab is not a field.
    if (line.ends_with(u'\t'))
        joined += u'\t';
    ZW_FUZZ_CHECK(joined == line);
}

// The cleaned number from its definition: every digit, in order, after a
// sign when a sign comes before the first digit.
std::u16string ExpectedClean(std::u16string_view text)
{
    std::u16string digits;
    char16_t sign = 0;
    for (const char16_t c : text) {
        if (IsDigit(c))
            digits += c;
        else if ((c == u'+' || c == u'-') && digits.empty() && sign == 0)
            sign = c;
    }
    if (digits.empty())
        return u"0";
    return sign ? sign + digits : digits;
}

// Whether the cleaned number fits 32 bits, judged on its digits alone.
std::optional<std::int32_t> ExpectedResID(std::u16string_view clean)
{
    const bool negative = clean[0] == u'-';
    std::u16string_view digits = clean;
    if (clean[0] == u'+' || clean[0] == u'-')
        digits.remove_prefix(1);
    while (digits.size() > 1 && digits[0] == u'0')
        digits.remove_prefix(1);
    const std::u16string_view limit = negative ? u"2147483648" : u"2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : digits)
        value = value * 10 + (c - u'0');
    return static_cast<std::int32_t>(negative ? -value : value);
}

void CheckParse(std::u16string_view line)
{
    const std::u16string clean = CleanNumberText(line);
    ZW_FUZZ_CHECK(clean == ExpectedClean(line));
    ZW_FUZZ_CHECK(ParseResID(line) == ExpectedResID(clean));

    const std::optional<TRegistryEntry> entry = ParseRegistryLine(line);
    const std::vector<std::u16string> fields = SplitRegistryFields(line);
    const bool wellFormed = line.find(u'\t') != std::u16string_view::npos && fields.size() == 3 &&
                            ParseResID(fields[1]).has_value();
    ZW_FUZZ_CHECK(entry.has_value() == wellFormed);
    if (!entry)
        return;
    ZW_FUZZ_CHECK(entry->Name == fields[0] && entry->ResID == *ParseResID(fields[1]));
    const std::u16string written = entry->Name + u'\t' + Decimal(entry->ResID) + u'\t' +
                                   std::u16string(LevelName(LevelFromNumber(entry->LevelID)));
    const std::optional<TRegistryEntry> again = ParseRegistryLine(written);
    ZW_FUZZ_CHECK(again && again->Name == entry->Name && again->ResID == entry->ResID &&
                  again->LevelID == entry->LevelID);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses how the rest becomes a line: one character per
    // byte (tabs, digits and signs come easily) or UTF-16 code units.
    if (size == 0)
        return 0;
    std::u16string line;
    if (data[0] & 1)
        line.assign(data + 1, data + size);
    else
        line = fuzz::Units(data + 1, size - 1);
    CheckSplit(line);
    CheckParse(line);
    return 0;
}
