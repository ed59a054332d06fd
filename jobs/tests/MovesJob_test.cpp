// Moved blocks found on a thread of their own.
#include "jobs/MovesJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace zw {
namespace {

TEST(MovesJob, FindsTheMovesOfItsComparisonOnAThreadOfItsOwn)
{
    // A function moved from the top to the bottom, past lines that stay.
    const std::vector<std::u16string> function = {u"int alpha(int x)", u"{", u"    return x * alpha_factor;", u"}"};
    std::vector<std::u16string> stay;
    for (const char16_t* tag : {u"a", u"b"})
        for (char16_t i = u'1'; i <= u'3'; ++i)
            stay.push_back(u"// " + std::u16string(tag) + u" stays " + std::u16string(1, i));
    TLineStore l, r;
    for (const auto& s : function)
        l.Add(s);
    for (const auto& s : stay) {
        l.Add(s);
        r.Add(s);
    }
    for (const auto& s : function)
        r.Add(s);
    auto comparison = std::make_shared<const TComparison>(TComparedFile{}, TComparedFile{},
                                                          CompareLines(std::move(l), std::move(r), {}));
    // Told, the job has ended: the window's message takes the moves then.
    std::promise<bool> told;
    TMovesJob job(comparison, [&] { told.set_value(job.WaitFor(0)); });
    auto ended = told.get_future();
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(ended.get());
    ASSERT_TRUE(job.Result());
    EXPECT_EQ(job.Result()->Lines(), FindMoves(comparison->Rows()).Lines());
    EXPECT_EQ(job.Result()->Lines().size(), 4u);
}

} // namespace
} // namespace zw
