#pragma once
// Reads an export file back: the header's date and names and, row by row,
// the texts of both sides, so that the two compared files' lines can be
// rebuilt from it. The reader accepts exactly what the writer produces (see
// ExportFormat.h) and says where anything else goes wrong.

#include "base/Exception.h"
#include "export/ExportFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The text is not an export file; the message names the line and the fault.
class EExportFormatError : public Exception {
public:
    using Exception::Exception;
};

struct TExportRow {
    char16_t Mark = kMarkOneSide;  // kMarkEqual, kMarkChanged or kMarkOneSide
    bool HasLeft = false;  // false for a filler
    bool HasRight = false;
    std::u16string Left;
    std::u16string Right;

    bool operator==(const TExportRow&) const = default;
};

struct TExportContents {
    std::u16string DateTime;
    std::u16string LeftName;
    std::u16string RightName;
    std::vector<TExportRow> Rows;

    // The lines of one file: its sides of the rows, fillers left out.
    std::vector<std::u16string> LeftLines() const;
    std::vector<std::u16string> RightLines() const;
};

// The whole file as text, CR LF after every line.
TExportContents ParseExport(std::u16string_view text);

// The file as written: the ANSI code page. EFOpenError / EReadError when it
// cannot be read, EExportFormatError when it is not an export.
TExportContents ReadExport(const std::u16string& path);

} // namespace zw
