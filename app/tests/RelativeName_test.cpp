// Names of a patch's files as seen from the folder it is saved into.
#include "app/RelativeName.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(RelativeName, FilesInTheFolderOrBelowAreNamedFromItOthersKeepTheirFullNames)
{
    // Case and the kind of slash don't matter when the folder is matched, but the result keeps the
    // file's own case and uses forward slashes. The match must end at a separator, so
    // "C:\database" is not inside "C:\data". A path holding ".." or naming the folder itself stays
    // as it is.
    const struct {
        const char16_t *Path, *Folder, *Expected;
    } cases[] = {
        {u"C:\\data\\a.txt", u"C:\\data", u"a.txt"},
        {u"C:\\data\\a.txt", u"C:\\data\\", u"a.txt"},
        {u"C:\\Data\\Sub\\a.txt", u"c:\\data", u"Sub/a.txt"},
        {u"Z:/tmp/x/b.c", u"Z:\\tmp\\x", u"b.c"},
        {u"C:\\database\\a.txt", u"C:\\data", u"C:\\database\\a.txt"},
        {u"D:\\data\\a.txt", u"C:\\data", u"D:\\data\\a.txt"},
        {u"C:\\data\\..\\a.txt", u"C:\\data", u"C:\\data\\..\\a.txt"},
        {u"C:\\data", u"C:\\data", u"C:\\data"},
        {u"\\\\server\\share\\a.txt", u"\\\\server\\share", u"a.txt"},
        {u"a.txt", u"", u"a.txt"},
    };
    // The path is narrowed character by character for the failure message, which suffices because
    // the table is plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(NameRelativeTo(c.Path, c.Folder), c.Expected)
            << std::string(c.Path, c.Path + std::char_traits<char16_t>::length(c.Path));
}

} // namespace
} // namespace zw
