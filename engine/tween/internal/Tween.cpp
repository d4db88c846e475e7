// Reading, interpolating and writing a tween's value.
#include "engine/tween/internal/Tween.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"

namespace {

// Turns a tween's time into a value and writes it out. Begin() fixes the range, from the value
// read or a given start; Render() maps loop time through the ease onto each channel, and Write()
// sends the result to a RectTransform property or the setter. ToValue() and FromValue() convert at
// the edges, so the arithmetic between them is the same for every kind. A free-standing tween gets
// these calls from the base stepping, while one inside a sequence gets them through
// StartInSequence() and RenderInSequence().
template <class T>
T FromValue(const Tween::Value& v);

template <>
float FromValue<float>(const Tween::Value& v) {
    return v.c[0];
}
template <>
int FromValue<int>(const Tween::Value& v) {
    // Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3; truncating
    // would hold each number back until it was fully reached.
    return static_cast<int>(std::lround(v.c[0]));
}
template <>
Vector2 FromValue<Vector2>(const Tween::Value& v) {
    return {v.c[0], v.c[1]};
}
template <>
Vector3 FromValue<Vector3>(const Tween::Value& v) {
    return {v.c[0], v.c[1], v.c[2]};
}
template <>
Color FromValue<Color>(const Tween::Value& v) {
    return {v.c[0], v.c[1], v.c[2], v.c[3]};
}

}  // namespace

void Tween::Setup(std::uint32_t newGeneration, float seconds, Ease defaultEase) {
    // Has to come first, because the reset puts the ease back to Linear.
    ResetBase(newGeneration);
    duration = seconds > 0 ? seconds : 0;
    ease = defaultEase;
}

void Tween::BindProperty(GameObject* target, Property which, ValueKind valueKind, Value endAt) {
    object = target;
    property = which;
    kind = valueKind;
    endValue = endAt;
    // `object` is a raw pointer that cannot tell when its object dies; Write() relies on this
    // binding, through TargetLost(), before it uses the pointer.
    SetTarget(Ref<Object>(target));
}

void Tween::BindAccessors(Accessors pair, ValueKind valueKind, Value endAt) {
    accessors = std::move(pair);
    property = Property::Custom;
    kind = valueKind;
    endValue = endAt;
}

void Tween::BindFixedStart(Accessors pair, ValueKind valueKind, Value fromAt, Value endAt) {
    BindAccessors(std::move(pair), valueKind, endAt);
    start = fromAt;
    // Makes Begin() take `start` as given instead of calling Read().
    fixedStart = true;
}

void Tween::Release() {
    ReleaseBase();
    accessors = std::monostate{};
    object = nullptr;
    endValue = start = end = change = Value{};
    duration = 0;
    property = Property::Custom;
    kind = ValueKind::Float;
    // Setup() does not touch these flags, so one left set here would change the range of the next
    // tween to use the slot.
    relative = false;
    from = false;
    fixedStart = false;
}

int Tween::ChannelCount() const {
    switch (kind) {
        case ValueKind::Float:
        case ValueKind::Int:
            return 1;
        case ValueKind::Vector2:
            return 2;
        case ValueKind::Vector3:
            return 3;
        case ValueKind::Color:
            return 4;
    }
    return 1;
}

void Tween::Begin() {
    const Value current = fixedStart ? start : Read();
    const int n = ChannelCount();
    // Worked on as a copy, so endValue keeps what the caller asked for. With 10 read and an end
    // value of 5, the range is 10 to 5, or 10 to 15 when relative; `from` swaps the two ends,
    // giving 15 to 10 for a relative one.
    Value offsetEnd = endValue;
    if (relative) {
        for (int i = 0; i < n; ++i) {
            offsetEnd.c[i] += current.c[i];
        }
    }
    start = from ? offsetEnd : current;
    end = from ? current : offsetEnd;
    for (int i = 0; i < n; ++i) {
        change.c[i] = end.c[i] - start.c[i];
    }
}

void Tween::Render(int loop, double at) {
    // Without a duration the tween is at its end at once, which also avoids dividing by zero.
    float t = duration > 0 ? static_cast<float>(at / duration) : 1.0f;
    if (IsBackwardLoop(loop)) {
        // Mirrors the time rather than the eased result, so the way back follows the same curve in
        // reverse.
        t = 1 - t;
    }
    const float eased = EvaluateEase(ease, t);
    // Incremental loops move the whole range by one change per loop played.
    const float offset = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    const int n = ChannelCount();
    Value value;
    for (int i = 0; i < n; ++i) {
        // The end is written as stored, not as start + change, so a tween lands exactly on it.
        if (eased == 1) {
            value.c[i] = end.c[i] + change.c[i] * offset;
        } else {
            // For a range of 0 to 10 in Incremental loop 2, a Linear halfway point gives 0 + 10 *
            // (0.5 + 2) = 25, and the loop ends at 10 + 10 * 2 = 30.
            value.c[i] = start.c[i] + change.c[i] * (eased + offset);
        }
    }
    Write(value);
}

void Tween::StartInSequence() {
    // A nested tween does not pass through Step(), so its start is marked here. The range is read
    // before OnStart, which therefore cannot alter it.
    started = true;
    Begin();
    Fire(onStart);
}

void Tween::RenderInSequence(double local) {
    const int count = loops < 1 ? 1 : loops;
    // These defaults describe the finished tween, the last loop at its end, and stand when the
    // duration is zero or `local` has reached the total length.
    int loop = count - 1;
    double at = duration;
    int reached = count;
    if (duration > 0 && local < static_cast<double>(TotalLength())) {
        const int whole = static_cast<int>(std::floor(local / duration));
        // With a duration of 2 and 3 loops, a local time of 5 is loop 2 at 1 with two loops ended.
        // The clamps cover a division that rounds up to the loop count.
        loop = whole < count - 1 ? whole : count - 1;
        at = local - loop * static_cast<double>(duration);
        reached = whole < count ? whole : count;
    }
    position = at;
    Render(loop, at);
    // Going back (a rewind or a Yoyo pass of the sequence) lowers the count without callbacks.
    const bool endedLoop = reached > completedLoops;
    completedLoops = reached;
    Fire(onUpdate);
    // Fires once per call however many loops were passed: moving from 1 to 5 with a duration of 2
    // ends two loops but gives one OnStepComplete.
    if (endedLoop) {
        Fire(onStepComplete);
    }
}

Tween::Value Tween::Read() const {
    if (property != Property::Custom) {
        const RectTransform& rect = object->Transform();
        switch (property) {
            case Property::LocalPosition:
                return ToValue(rect.LocalPosition());
            case Property::LocalPositionX:
                return ToValue(rect.LocalPosition().x);
            case Property::LocalPositionY:
                return ToValue(rect.LocalPosition().y);
            case Property::LocalRotation:
                return ToValue(rect.LocalRotation());
            case Property::LocalScale:
                return ToValue(rect.LocalScale());
            case Property::SizeDelta:
                return ToValue(rect.SizeDelta());
            case Property::Custom:
                break;
        }
    }
    return std::visit(
        [](const auto& pair) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(pair)>, std::monostate>) {
                return Value{};
            } else {
                // Without a getter the start is all zeros.
                return pair.get ? ToValue(pair.get()) : Value{};
            }
        },
        accessors);
}

void Tween::Write(const Value& value) {
    // A callback earlier in this frame may have destroyed the target.
    if (TargetLost()) {
        // A nested tween is left to its sequence, which cuts the entry in EntryUsable() and plays
        // on.
        if (!nested) {
            EndQuietly();
        }
        return;
    }
    if (property != Property::Custom) {
        RectTransform& rect = object->Transform();
        switch (property) {
            case Property::LocalPosition:
                rect.SetLocalPosition(FromValue<Vector3>(value));
                return;
            case Property::LocalPositionX: {
                // Reads the whole position and replaces one axis, so tweens of X and Y can run on
                // the same object together.
                Vector3 p = rect.LocalPosition();
                p.x = value.c[0];
                rect.SetLocalPosition(p);
                return;
            }
            case Property::LocalPositionY: {
                Vector3 p = rect.LocalPosition();
                p.y = value.c[0];
                rect.SetLocalPosition(p);
                return;
            }
            case Property::LocalRotation:
                rect.SetLocalRotation(value.c[0]);
                return;
            case Property::LocalScale:
                rect.SetLocalScale(FromValue<Vector3>(value));
                return;
            case Property::SizeDelta:
                rect.SetSizeDelta(FromValue<Vector2>(value));
                return;
            case Property::Custom:
                break;
        }
    }
    std::visit(
        [&value](const auto& pair) {
            // The getter serves only to name the value type inside decltype and is not called;
            // that type picks the matching FromValue().
            if constexpr (!std::is_same_v<std::decay_t<decltype(pair)>, std::monostate>) {
                using T = std::decay_t<decltype(pair.get())>;
                if (pair.set) {
                    pair.set(FromValue<T>(value));
                }
            }
        },
        accessors);
}
