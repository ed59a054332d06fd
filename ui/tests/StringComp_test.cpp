/*
 * Checks that a TStringComp takes its lines from a string list or another TStringComp, and throws
 * for a source without any.
 */
#include "ui/StringComp.h"

#include "base/Strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zw {
namespace {

TEST(StringComp, AssignsFromLinesAndRefusesWhatHoldsNone)
{
    TStringList lines;
    lines.Add(u"one");
    lines.Add(u"two");
    TStringComp first(nullptr), second(nullptr);
    first.Assign(lines);
    second.Assign(first);
    ASSERT_EQ(second.Strings().Count(), 2);
    EXPECT_EQ(second.Strings().Get(1), u"two");

    TComponent other(nullptr);
    EXPECT_THROW(second.Assign(other), std::logic_error);
    // The refused assignment leaves the lines already held.
    EXPECT_EQ(second.Strings().Count(), 2);
}

} // namespace
} // namespace zw
