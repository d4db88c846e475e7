// Base of the plain (non-scene) models: one lazily created instance per class, safe to reach
// from any thread.
#pragma once

#include <atomic>
#include <mutex>

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance is made on first use and lives for the rest of the run. The second test
    // under the lock makes sure at most one T is ever made when threads race here.
    static T* Instance() {
        T* instance = _instance.load(std::memory_order_acquire);
        if (instance != nullptr) {
            return instance;
        }
        std::lock_guard lock(mutex);
        instance = _instance.load(std::memory_order_relaxed);
        if (instance == nullptr) {
            instance = new T();
            _instance.store(instance, std::memory_order_release);
        }
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex mutex;
};
