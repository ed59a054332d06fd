#pragma once
// A comparison written as a unified diff, byte for byte as diff -u writes
// it, so that patch turns the left file into the right one:
//
//   --- LEFT<TAB>2026-12-16 19:51:44.705406530 +0000
//   +++ RIGHT<TAB>...
//   @@ -1,3 +1,3 @@
//    context (the left file's line)
//   -removed
//   +added
//
// Every line is written as its file holds it: its own encoding, its own line
// end, the byte-order mark before the first line (a file holding only its
// mark is one line without an end, as diff sees it); a last line without an
// end is followed by "\ No newline at end of file". Rows that are equal only in
// their text (one line ends in CR LF, the other in LF; one file has a mark,
// the other has not) are changes here, as they are to diff, since patch
// must make them equal. Match options act as diff's switches do: lines that
// match under them are context. With blank lines ignored the lines are
// aligned again as diff aligns them, blank lines included: a hunk of blank
// lines only is left out, one with other changes shows its blank lines too.
// Lines ended by a lone CR are one line with the next to patch, and are
// aligned again joined.

#include "DateTime.h"
#include "base/Exception.h"

#include <optional>
#include <string>
#include <string_view>

namespace zw {

class TComparison;

inline constexpr int kDefaultContext = 3;

// How a file is named on its header line: the label when there is one (no
// time then, as diff does), else the name as given with the time the file
// was last written.
struct TPatchName {
    std::u16string Name;
    std::optional<TZonedTime> Time;
};

// The header name of a compared file: the label when given, else the name
// with its modification time; the epoch (UTC) for an empty stand-in or a
// file whose time cannot be asked, as diff shows a file that is not there.
TPatchName PatchNameOf(const std::u16string& path, const std::u16string* label);

// Raised for a pair of files that differ when either is UTF-16: patch reads
// lines of bytes cut at a byte 0x0A, which UTF-16 text does not have.
class EPatchRefused : public Exception {
public:
    using Exception::Exception;
};

struct TUnifiedDiff {
    std::string Bytes;     // empty when nothing differs
    bool Differs = false;  // a hunk was written (or binary files differ)
};

// The unified diff of the comparison with `context` lines around each
// change. A binary pair gives "Binary files LEFT and RIGHT differ" when
// its bytes differ, nothing when they are the same.
TUnifiedDiff MakeUnifiedDiff(const TComparison& comparison, const TPatchName& left, const TPatchName& right,
                             int context = kDefaultContext);

// A file's name on a header line as diff writes it: as it is, or, when it
// holds a space, a quote, a backslash or a byte outside printable ASCII, in
// double quotes with C's escapes ("\303\251" for an e with acute). On
// Windows a backslash, which separates folders there, is quoted only
// within a name that other characters make quoted.
std::string DiffQuotedName(std::u16string_view name);

// The message of EPatchRefused for the named file.
std::u16string Utf16PatchText(const std::u16string& name);

} // namespace zw
