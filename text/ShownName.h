#pragma once
// How a file name is shown: in messages and on the export file's header
// lines, where it has to stay on its one line and read back as it was.
//
// The name is written as it is, except that
//  - a control character (U+0000 to U+001F, U+007F) is written as "<NN>",
//    its code in two upper-case hexadecimal digits: a line feed is "<0A>";
//  - a byte of a Linux name that is not UTF-8 (held as U+DC80 to U+DCFF, see
//    FileNameFromBytes) is written as "<NN>" with that byte: "caf<E9>.txt";
//  - "<" itself is written as "<3C>", so that every "<" starts one of these.
// No Windows file name holds "<" or a control character: every Windows path,
// backslashes and all, is shown exactly as it is.

#include <string>
#include <string_view>

namespace zw {

std::u16string ShownName(std::u16string_view name);

// The name back from its shown form; false when a "<" starts none of the
// forms above.
bool NameFromShown(std::u16string_view shown, std::u16string& name);

} // namespace zw
