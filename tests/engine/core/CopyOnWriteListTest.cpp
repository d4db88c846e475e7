// Copy-on-write lists and the events built on them: a snapshot, or an invocation under way,
// keeps the list as it was however listeners add and remove meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CopyOnWriteList.h"
#include "engine/core/Event.h"

namespace {

TEST(CopyOnWriteList, SnapshotsNeverChangeAndRemovalsFindTheirItems) {
    CopyOnWriteList<int> list;
    const auto empty = list.Items();
    list.Add(1);
    list.Add(2);
    list.Add(1);
    const auto three = list.Items();
    EXPECT_TRUE(list.RemoveLastIf([](int v) { return v == 1; }));
    EXPECT_FALSE(list.RemoveLastIf([](int v) { return v == 7; }));
    EXPECT_EQ(*list.Items(), (std::vector<int>{1, 2}));  // the later of two equal items went
    EXPECT_EQ(list.RemoveIf([](int v) { return v < 3; }), 2u);
    EXPECT_TRUE(list.Empty());
    list.Add(4);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);

    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(*three, (std::vector<int>{1, 2, 1}));
}

TEST(Event, InvocationUnderWayRunsTheListenersOfItsStart) {
    Event<int> event;
    std::vector<std::string> journal;
    std::uint64_t second = 0;
    const std::uint64_t first = event.AddListener([&](int v) {
        journal.push_back("first " + std::to_string(v));
        event.RemoveListener(second);
        event.RemoveListener(first);
        event.AddListener([&](int w) { journal.push_back("third " + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { journal.push_back("second " + std::to_string(v)); });
    EXPECT_EQ(event.AddListener(nullptr), 0u);

    event.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 1", "second 1"}));
    journal.clear();
    event.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"third 2"}));
    EXPECT_EQ(event.ListenerCount(), 1u);

    // Emptying the event from inside a listener still finishes the invocation under way.
    event.AddListener([&](int) { event.RemoveAllListeners(); });
    event.AddListener([&](int w) { journal.push_back("last " + std::to_string(w)); });
    journal.clear();
    event.Invoke(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"third 3", "last 3"}));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
