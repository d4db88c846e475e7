// Results from worker threads wait here until the loop runs them on the main thread, once per
// frame, before drawing. Posting is safe from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs what was posted before the call; actions posted meanwhile wait for the next frame.
    static void RunPending();
    static std::size_t PendingCount();
    static void Clear();
};
