// The processor affinity of the calling thread, read from the kernel: the machine's core count
// (std::thread::hardware_concurrency) ignores `taskset` and would start idle threads that only
// compete for the allowed processors.
#include "tools/levelgen/WorkerCount.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int WorkerCount::Default() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
