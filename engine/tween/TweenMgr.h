// The tween service: makes tweens and sequences, steps them once per frame (after routines) on
// scaled or unscaled time, and keeps them in pools that are reused once they end.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

class GameObject;
class Sequence;
class Tween;
class TweenBase;

class TweenMgr {
public:
    // A step plays at most this many loop ends of one tween or sequence with their callbacks. Whole
    // loops beyond it are skipped silently (keeping the phase, the Yoyo direction and the Incremental
    // offset), so a huge frame costs bounded work and a finite tween still completes with its
    // OnComplete.
    static constexpr int MAX_LOOP_TURNS_PER_STEP = 32;

    // The loop calls this once per frame: TweenMgr::Update(Time::deltaTime(), Time::unscaledDeltaTime()).
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Reserves room so that the pools do not grow while playing; going beyond grows them.
    static void SetCapacity(int tweens, int sequences);
    // Ends every tween and sequence (OnKill fires; with `complete`, OnComplete first).
    static void KillAll(bool complete = false);
    // Ends every tween and sequence bound to `target`; tweens bound to it inside sequences bound to
    // something else stop being driven while their sequence plays on. Returns how many ended.
    static int Kill(const Ref<Object>& target, bool complete = false);
    // Drops everything without callbacks and empties the pools (test isolation). Handles made
    // before stay dead.
    static void Reset();

    // Live (not yet ended) tweens, nested ones included, and sequences; pool sizes.
    static int ActiveTweenCount();
    static int ActiveSequenceCount();
    static int TweenPoolSize();
    static int SequencePoolSize();

    // The ease of new tweens (OutQuad unless set); sequences start Linear.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Tweens of a scene object's RectTransform, bound to the object. Absent object: a dead handle.
    static TweenHandle LocalMove(GameObject* object, Vector3 to, float duration);
    static TweenHandle LocalMoveX(GameObject* object, float to, float duration);
    static TweenHandle LocalMoveY(GameObject* object, float to, float duration);
    // Degrees, by the numeric difference: 0 -> 360 is one full counter-clockwise turn.
    static TweenHandle LocalRotate(GameObject* object, float degrees, float duration);
    static TweenHandle Scale(GameObject* object, Vector3 to, float duration);
    static TweenHandle Scale(GameObject* object, float to, float duration);
    static TweenHandle SizeDelta(GameObject* object, Vector2 to, float duration);

    // Anything else, through a getter and a setter: float, int (rounded), Vector2, Vector3 or Color,
    // the type being the getter's. `target` may be empty (not bound).
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    static TweenHandle To(Ref<Object> target, Getter getter, Setter setter, std::type_identity_t<T> end,
                          float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "a tween drives float, int, Vector2, Vector3 or Color");
        return MakeCustom(std::move(target), std::function<T()>(std::move(getter)),
                          std::function<void(T)>(std::move(setter)), end, duration);
    }
    // A value from `from` to `to` fed to `onValue`; nothing is read. Unbound unless SetTarget.
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);

    static SequenceHandle NewSequence();

private:
    friend class TweenBase;
    friend class TweenHandle;
    friend class SequenceHandle;

    enum class EndKind { Quiet, Killed, Completed };
    // Pools, the running list and the queues; defined with the implementation.
    struct State;
    static State& S();

    static TweenHandle MakeCustom(Ref<Object> target, std::function<float()> getter,
                                  std::function<void(float)> setter, float end, float duration);
    static TweenHandle MakeCustom(Ref<Object> target, std::function<int()> getter,
                                  std::function<void(int)> setter, int end, float duration);
    static TweenHandle MakeCustom(Ref<Object> target, std::function<Vector2()> getter,
                                  std::function<void(Vector2)> setter, Vector2 end, float duration);
    static TweenHandle MakeCustom(Ref<Object> target, std::function<Vector3()> getter,
                                  std::function<void(Vector3)> setter, Vector3 end, float duration);
    static TweenHandle MakeCustom(Ref<Object> target, std::function<Color()> getter,
                                  std::function<void(Color)> setter, Color end, float duration);

    static TweenHandle HandleOf(const Tween* tween);
    static Tween* ResolveTween(std::uint32_t slot, std::uint32_t generation);
    static Sequence* ResolveSequence(std::uint32_t slot, std::uint32_t generation);
    // The tween stops at once; its end (callbacks, freeing the slot) runs now when idle, otherwise
    // after the current iteration.
    static void RequestKill(TweenBase* tween, bool complete);
    static void QueueEnd(TweenBase* tween, EndKind kind);
};
