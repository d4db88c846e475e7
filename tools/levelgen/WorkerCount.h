// How many worker threads the generator starts when not told: one per processor it may run on.
#pragma once

class WorkerCount {
public:
    // The processors of this process's affinity mask (what `taskset` limits), at least 1; the
    // machine's core count when the mask cannot be read.
    static int Default();
};
