// A timeline of tweens and callbacks at start times, played as one tween with its own loops and
// ease. Its tweens belong to it: they read their start values when the timeline reaches them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/internal/TweenBase.h"

class Tween;

class Sequence final : public TweenBase {
public:
    Sequence() : TweenBase(true) {}

    // Building is only possible before the first step; each returns false when refused.
    bool Append(Tween* tween);
    bool Join(Tween* tween);
    bool Insert(float time, Tween* tween);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    bool AppendCallback(Callback callback);
    bool InsertCallback(float time, Callback callback);
    bool CanBuild() const { return IsActive() && !started; }

    float Duration() const override { return static_cast<float>(duration); }

protected:
    void Begin() override {}
    void Render(int loop, double position) override;
    void RenderFinal(int lastLoop) override;

private:
    // Setting up, freeing, and cutting out the tweens of a killed target are the manager's.
    friend class TweenMgr;

    void Setup(std::uint32_t newGeneration);
    // Drops the entries (their callbacks' captures with them); the nested tweens are the manager's
    // to free, visited by ForEachNested before this is called.
    void Release();
    template <class F>
    void ForEachNested(F&& f) const {
        for (const Entry& entry : entries) {
            if (entry.tween != nullptr) {
                f(*entry.tween);
            }
        }
    }
    // Nested tweens bound to `object` stop being driven; the timeline plays on.
    void CutTweensOf(const Ref<Object>& object);

    struct Entry {
        float time = 0;
        float length = 0;
        double end = 0;          // time + length, kept exact so that the boundary search and the end agree
        Tween* tween = nullptr;  // absent for a callback
        Callback callback;
        double lastLocal = 0;
        bool captured = false;  // start values read (once for the sequence's life)
        bool started = false;   // reached in the current loop
        bool done = false;      // ended (tween) or fired (callback) in the current loop
        bool cut = false;       // target gone: skipped from now on
    };

    bool BuildAllowed() const;
    bool AddTween(float time, Tween* tween);
    bool AddCallback(float time, Callback callback);
    void EnterLoop(int loop);
    double TimelinePosition(int loop, double at) const;
    // Moves the playhead to `to`. Firing moves start tweens, end them and fire callbacks in time
    // order; other moves (a rewind by the ease, the silent part of a completion) only show values.
    void MoveTimeline(double to, bool backwardLoop);
    void ApplyForward(double at);
    void ApplyBackward(double at);
    // Entries not reached in this loop are left alone unless `includeUnstarted` (a Yoyo's way back,
    // where every entry has been reached, or the end state of a completion).
    void ShowOnly(double at, bool includeUnstarted);
    void ShowEntry(Entry& entry, double at, bool force);
    bool EntryUsable(Entry& entry);
    bool Aborted() const { return finished && !completing; }

    std::vector<Entry> entries;
    // One loop: the latest entry end or interval. Kept in double with Duration() its float view; the
    // playhead is put exactly on it at a loop end.
    double duration = 0;
    float lastAddedTime = 0;
    double playhead = 0;
    int shownLoop = -1;
};
