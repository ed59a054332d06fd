// A file written piece by piece is the pieces joined, and a producer that
// fails part-way leaves the old file as it was and no temporary behind.
#include "text/FileAccess.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zw {
namespace {

TEST(PieceWriter, PiecesJoinIntoTheFile)
{
    test::TTempDir dir;
    const std::u16string path = dir.File(u"out.txt");
    std::string expected;
    int n = 0;
    WriteFileSafely(path, [&](std::string& piece) {
        if (n == 200)
            return false;
        piece.assign(static_cast<size_t>(n % 3 ? 70000 : 0), static_cast<char>('a' + n % 26));
        expected += piece;
        ++n;
        return true;
    });
    EXPECT_TRUE(test::ReadBytes(path) == expected);
    WriteFileSafely(path, [](std::string&) { return false; });
    EXPECT_EQ(test::ReadBytes(path), "");
    EXPECT_EQ(dir.EntryCount(), 1);
}

TEST(PieceWriter, AFailingProducerKeepsTheOldFile)
{
    test::TTempDir dir;
    const std::u16string path = dir.File(u"out.txt");
    test::WriteBytes(path, "old");
    int n = 0;
    EXPECT_THROW(WriteFileSafely(path,
                                 [&](std::string& piece) {
                                     if (++n == 3)
                                         throw std::runtime_error("no more memory");
                                     piece = "new";
                                     return true;
                                 }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadBytes(path), "old");
    EXPECT_EQ(dir.EntryCount(), 1);
}

} // namespace
} // namespace zw
