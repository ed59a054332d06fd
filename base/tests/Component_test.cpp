/*
 * Checks the life of owned components: Loaded runs in creation order, one component can be
 * destroyed early, and the owner's destructor frees the rest in reverse.
 */
#include "base/Component.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

struct Probe : TComponent {
    // Must outlive the probe, whose destructor still appends to it, so the test declares the log
    // outside the owner's block.
    std::u16string* Log;
    Probe(TComponent* owner, std::u16string* log, std::u16string name) : TComponent(owner), Log(log)
    {
        SetName(std::move(name));
    }
    ~Probe() override { *Log += Name(); }
    void Loaded() override { *Log += u"L" + Name(); }
};

TEST(Component, OwnerFreesItsComponentsLastFirst)
{
    std::u16string log;
    {
        TComponent owner(nullptr);
        TComponent::Create<Probe>(&owner, &log, u"a");
        auto* b = TComponent::Create<Probe>(&owner, &log, u"b");
        TComponent::Create<Probe>(&owner, &log, u"c");
        EXPECT_EQ(owner.ComponentCount(), 3);
        // The lookup ignores case.
        EXPECT_EQ(owner.FindComponent(u"B"), b);
        owner.LoadedAll();
        EXPECT_EQ(log, u"LaLbLc");
        log.clear();
        owner.DestroyComponent(b);
        EXPECT_EQ(log, u"b");
        EXPECT_EQ(owner.ComponentCount(), 2);
        log.clear();
    }
    EXPECT_EQ(log, u"ca");
}

} // namespace
} // namespace zw
