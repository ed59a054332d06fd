#pragma once
// The comparison export file: five header lines, then one line per display
// row of the left list:
//   left field, mark, right field
// A field is empty for a filler; otherwise the line text's length in UTF-16
// code units as four upper-case hex digits, then the text in double quotes,
// unescaped. The mark is "=" for equal rows, "*" for changed ones, "#" for
// the rest. A text of 65535 code units or more, whose length four digits
// cannot hold, gets "FFFF" followed by eight digits with its length.
// The header's file names are written as ShownName shows them, so that each
// stays on its line and reads back exactly.
// On disk: the ANSI code page, no mark, CR LF after every line.

#include "DateTime.h"
#include "engine/Diff.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The mark between a row's two texts: equal and changed rows keep their
// status; a row on one side only is marked "#".
inline constexpr char16_t kMarkEqual = csEqual;
inline constexpr char16_t kMarkChanged = csChanged;
inline constexpr char16_t kMarkOneSide = u'#';

class TStrings;
class TComparisonRows;

using TClock = std::function<TLocalTime()>;

// The line for one display row as the left list holds it.
std::u16string ExportRowLine(std::u16string_view leftRow);

// The whole file as text, CR LF after every line.
std::u16string ExportText(const TStrings& leftRows, std::u16string_view dateTime, std::u16string_view leftName,
                          std::u16string_view rightName);
std::u16string ExportText(const std::vector<std::u16string>& leftRows, std::u16string_view dateTime,
                          std::u16string_view leftName, std::u16string_view rightName);

// The name as chosen with its extension replaced by ".txt" (appended when
// the file name part has none).
std::u16string ExportFileName(std::u16string_view chosen);

// Writes the export to path as given; replaces an existing file only when
// the new one was written completely (EFCreateError / EWriteError otherwise).
void WriteExport(const std::u16string& path, const TStrings& leftRows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock = LocalNow);
// The rows made one by one as they are written: no row is kept as a string.
void WriteExport(const std::u16string& path, const TComparisonRows& rows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock = LocalNow);
void WriteExport(const std::u16string& path, const std::vector<std::u16string>& leftRows,
                 std::u16string_view leftName, std::u16string_view rightName, const TClock& clock = LocalNow);

} // namespace zw
