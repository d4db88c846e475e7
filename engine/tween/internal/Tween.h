// One tween: drives a float, int, Vector2, Vector3 or Color from the value it reads when it really
// starts to an end value over a duration, through a RectTransform property or a getter/setter pair.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/internal/TweenBase.h"

class GameObject;

class Tween final : public TweenBase {
public:
    enum class ValueKind : std::uint8_t { Float, Int, Vector2, Vector3, Color };
    // RectTransform properties driven directly, so the common tweens need no std::function.
    enum class Property : std::uint8_t {
        Custom,
        LocalPosition,
        LocalPositionX,
        LocalPositionY,
        LocalRotation,
        LocalScale,
        SizeDelta,
    };
    // Up to four channels; how many count depends on the kind.
    struct Value {
        float c[4] = {0, 0, 0, 0};
    };
    template <class T>
    struct Accessor {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    using Accessors = std::variant<std::monostate, Accessor<float>, Accessor<int>, Accessor<::Vector2>,
                                   Accessor<::Vector3>, Accessor<::Color>>;

    static Value ToValue(float v) { return {{v, 0, 0, 0}}; }
    static Value ToValue(int v) { return {{static_cast<float>(v), 0, 0, 0}}; }
    static Value ToValue(::Vector2 v) { return {{v.x, v.y, 0, 0}}; }
    static Value ToValue(::Vector3 v) { return {{v.x, v.y, v.z, 0}}; }
    static Value ToValue(::Color v) { return {{v.r, v.g, v.b, v.a}}; }

    Tween() : TweenBase(false) {}

    // The end value is added to the start value read at the start.
    void SetRelative(bool value) { relative = value; }
    // Goes from the end value to the value read at the start instead.
    void SetFrom() { from = true; }

    float Duration() const override { return duration; }

protected:
    void Begin() override;
    void Render(int loop, double position) override;

private:
    // The manager sets a tween up and frees it; a sequence drives the tweens it took in.
    friend class TweenMgr;
    friend class Sequence;

    // Set-up by the manager on a freshly spawned slot.
    void Setup(std::uint32_t newGeneration, float seconds, Ease defaultEase);
    void BindProperty(GameObject* object, Property property, ValueKind kind, Value end);
    void BindAccessors(Accessors accessors, ValueKind kind, Value end);
    // No getter: the start is `from` (a "virtual" tween that only feeds a setter).
    void BindFixedStart(Accessors accessors, ValueKind kind, Value from, Value end);
    // Frees the slot's resources (captures of the getter and setter, callbacks).
    void Release();

    // All loops of a tween inside a sequence (its loops are finite there).
    float TotalLength() const { return duration * static_cast<float>(loops < 1 ? 1 : loops); }
    // A sequence drives its tweens by their own time, 0..TotalLength().
    void StartInSequence();
    void RenderInSequence(double local);
    void FireComplete() const { Fire(onComplete); }

    int ChannelCount() const;
    Value Read() const;
    void Write(const Value& value);

    Accessors accessors;
    GameObject* object = nullptr;
    Value endValue;
    Value start;
    Value end;
    Value change;
    float duration = 0;
    Property property = Property::Custom;
    ValueKind kind = ValueKind::Float;
    bool relative = false;
    bool from = false;
    bool fixedStart = false;
};
