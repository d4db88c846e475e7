// The generator's default worker count follows the processors the process may run on, as
// `taskset` limits them, not the machine's core count.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <vector>

#include "tools/levelgen/WorkerCount.h"

namespace {

// Runs `body` with the calling thread limited to `cpus`, then gives the old mask back.
template <class Body>
void WithAffinity(const std::vector<int>& cpus, Body body) {
    cpu_set_t old;
    ASSERT_EQ(sched_getaffinity(0, sizeof old, &old), 0);
    cpu_set_t limited;
    CPU_ZERO(&limited);
    for (int cpu : cpus) {
        CPU_SET(cpu, &limited);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof limited, &limited), 0);
    body();
    ASSERT_EQ(sched_setaffinity(0, sizeof old, &old), 0);
}

}  // namespace

TEST(WorkerCount, CountsTheProcessorsOfTheAffinityMask) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpus.push_back(cpu);
        }
    }
    ASSERT_FALSE(cpus.empty());
    // The first one, then the first two, of the processors this test may use.
    for (std::size_t count = 1; count <= std::min<std::size_t>(2, cpus.size()); ++count) {
        WithAffinity(std::vector<int>(cpus.begin(), cpus.begin() + static_cast<long>(count)), [&] {
            EXPECT_EQ(WorkerCount::Default(), static_cast<int>(count)) << count << " processors allowed";
        });
    }
}
