// Identity of weak refs: by life token, so a ref to a dead object never equals a ref to a newer
// object at the same address, across base and derived types, with hashes that agree.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace {

class Probe : public Object {
public:
    Probe() : Object("probe") {}

private:
    void DestroyNow() override { MarkDead(); }
};

class DerivedProbe final : public Probe {};

// One buffer that holds a probe at a time, so that a new probe lands where the last one was
// (what the allocator does with the memory of objects freed at the end of a frame).
class ReusedSlot {
public:
    ReusedSlot() = default;
    ReusedSlot(const ReusedSlot&) = delete;
    ReusedSlot& operator=(const ReusedSlot&) = delete;
    ~ReusedSlot() { Free(); }

    DerivedProbe* MakeAnew() {
        Free();
        current = new (storage) DerivedProbe();
        return current;
    }
    void Free() {
        if (current != nullptr) {
            current->~DerivedProbe();
            current = nullptr;
        }
    }

private:
    alignas(DerivedProbe) std::byte storage[sizeof(DerivedProbe)];
    DerivedProbe* current = nullptr;
};

TEST(Ref, DeadRefNeverEqualsARefOfANewObjectAtTheSameAddress) {
    ReusedSlot slot;
    DerivedProbe* first = slot.MakeAnew();
    const Ref<DerivedProbe> dead = first;
    const Ref<Object> deadAsBase = dead;
    Object::Destroy(first);
    const Ref<Object> convertedAfterDeath = dead;
    DerivedProbe* second = slot.MakeAnew();
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));  // the address really came back
    const Ref<DerivedProbe> live = second;

    EXPECT_FALSE(dead);
    EXPECT_TRUE(live);
    EXPECT_FALSE(dead == live);
    EXPECT_FALSE(deadAsBase == live);
    EXPECT_FALSE(convertedAfterDeath == live);
    EXPECT_TRUE(convertedAfterDeath == dead);  // converting a dead ref keeps who it was
    EXPECT_EQ(std::hash<Ref<Object>>()(convertedAfterDeath), std::hash<Ref<Object>>()(dead));
    EXPECT_TRUE(deadAsBase == dead);

    // As keys: the dead entry and the live one are two entries, and the live key finds its own.
    std::unordered_set<Ref<Object>> keys{dead};
    EXPECT_EQ(keys.count(live), 0u);
    keys.insert(live);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.find(live)->Get(), second);
}

// Every pair of a few refs: equal exactly when they name the same target (or both none), and
// equal refs hash alike.
TEST(Ref, EqualityIsTheTargetAndHashesAgreeWithIt) {
    Probe* a = new DerivedProbe();
    DerivedProbe b;
    struct Case {
        std::string name;
        Ref<Object> ref;
        int identity;  // equal identities must compare equal, different ones unequal
    };
    const Ref<DerivedProbe> bDerived = &b;
    const std::vector<Case> cases = {
        {"empty", Ref<Object>(), 0},
        {"null", Ref<Object>(nullptr), 0},
        {"a as base", Ref<Object>(a), 1},
        {"a as probe", Ref<Probe>(a), 1},
        {"b derived", bDerived, 2},
        {"b as base", Ref<Object>(&b), 2},
    };
    const Ref<Object> aBeforeDeath = a;
    delete a;  // freed outright: the refs keep its identity
    const std::hash<Ref<Object>> hash;
    for (const Case& lhs : cases) {
        for (const Case& rhs : cases) {
            SCOPED_TRACE(lhs.name + " vs " + rhs.name);
            EXPECT_EQ(lhs.ref == rhs.ref, lhs.identity == rhs.identity);
            if (lhs.ref == rhs.ref) {
                EXPECT_EQ(hash(lhs.ref), hash(rhs.ref));
            }
        }
    }
    EXPECT_TRUE(cases[2].ref == aBeforeDeath);
    EXPECT_TRUE(aBeforeDeath == nullptr);  // the "absent" test reads a dead ref as empty
    EXPECT_FALSE(aBeforeDeath == Ref<Object>());  // but it is not the empty ref
}

}  // namespace
