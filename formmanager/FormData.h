#pragma once
// The control registry's lines as the "Data" value of a form description:
// a list of string values in the form stream's encoding.

#include "base/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// Value type markers of the form stream.
enum TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaString = 6,
    vaLString = 12,
    vaWString = 18,
    vaUTF8String = 20,
};

// Appends one string value: ASCII as vaString (up to 255 bytes) or
// vaLString, other text as vaUTF8String while that is shorter than its
// UTF-16 form, else as vaWString.
void WriteFormString(std::string& out, std::u16string_view s);

// Reads one string value of any of the four kinds at pos and advances pos.
// False (pos unchanged) for another value type or truncated data.
bool ReadFormString(std::string_view in, std::size_t& pos, std::u16string& s);

// vaList, each line as a string value, vaNull.
std::string WriteDataValue(const TStrings& lines);

// Reads a value written by WriteDataValue at pos. On success the lines
// replace `lines` and pos is past vaNull; on malformed data nothing changes.
bool ReadDataValue(std::string_view in, std::size_t& pos, std::vector<std::u16string>& lines);

// Whether "Data" is stored: against an ancestor holding the same positive
// number of lines, when a line differs (ignoring case) from the ancestor's
// line at its position; otherwise when there are lines at all.
bool DataNeedsWriting(const TStrings& lines, const TStrings* ancestorLines);

} // namespace zw
