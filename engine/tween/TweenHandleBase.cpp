// The shared controls of a handle: each resolves the handle and, when the tween is still the one
// the handle was made for, forwards to it.
#include "engine/tween/TweenHandleBase.h"

#include <utility>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/internal/TweenBase.h"

// Options and commands go through With, which applies a small lambda to the live tween and returns
// the handle for chaining. Queries read through Base or Query and answer false or 0 for a dead
// handle. Base asks the derived handle for its object, so the same bodies serve tweens and
// sequences, and each link of a chain does its own lookup.
template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
    const TweenBase* t = Base();
    return t != nullptr && t->IsActive();
}

template <class Self>
bool TweenHandleBase<Self>::IsPlaying() const {
    const TweenBase* t = Base();
    return t != nullptr && t->IsActive() && !t->IsPaused();
}

template <class Self>
float TweenHandleBase<Self>::Elapsed() const {
    return Query(&TweenBase::Elapsed);
}

template <class Self>
float TweenHandleBase<Self>::Duration() const {
    return Query(&TweenBase::Duration);
}

// Not routed through Query, which takes only getters that return float.
template <class Self>
int TweenHandleBase<Self>::CompletedLoops() const {
    const TweenBase* t = Base();
    return t != nullptr ? t->CompletedLoops() : 0;
}

template <class Self>
Self TweenHandleBase<Self>::SetDelay(float seconds) const {
    return With([&](TweenBase& t) { t.SetDelay(seconds); });
}

template <class Self>
Self TweenHandleBase<Self>::SetLoops(int count, LoopType type) const {
    return With([&](TweenBase& t) { t.SetLoops(count, type); });
}

template <class Self>
Self TweenHandleBase<Self>::SetEase(Ease ease) const {
    return With([&](TweenBase& t) { t.SetEase(ease); });
}

template <class Self>
Self TweenHandleBase<Self>::SetUpdate(bool unscaledTime) const {
    return With([&](TweenBase& t) { t.SetUnscaledTime(unscaledTime); });
}

template <class Self>
Self TweenHandleBase<Self>::SetTarget(Ref<Object> target) const {
    // Moving out of the captured parameter is fine because With runs the lambda at most once.
    return With([&](TweenBase& t) { t.SetTarget(std::move(target)); });
}

template <class Self>
Self TweenHandleBase<Self>::OnStart(Callback callback) const {
    return SetCallback(&TweenBase::onStart, std::move(callback));
}

template <class Self>
Self TweenHandleBase<Self>::OnUpdate(Callback callback) const {
    return SetCallback(&TweenBase::onUpdate, std::move(callback));
}

template <class Self>
Self TweenHandleBase<Self>::OnStepComplete(Callback callback) const {
    return SetCallback(&TweenBase::onStepComplete, std::move(callback));
}

template <class Self>
Self TweenHandleBase<Self>::OnComplete(Callback callback) const {
    return SetCallback(&TweenBase::onComplete, std::move(callback));
}

template <class Self>
Self TweenHandleBase<Self>::OnKill(Callback callback) const {
    return SetCallback(&TweenBase::onKill, std::move(callback));
}

template <class Self>
void TweenHandleBase<Self>::Pause() const {
    With([](TweenBase& t) { t.Pause(); });
}

template <class Self>
void TweenHandleBase<Self>::Play() const {
    With([](TweenBase& t) { t.Play(); });
}

template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) const {
    With([complete](TweenBase& t) { t.Kill(complete); });
}

// The cast is valid because Self derives from TweenHandleBase<Self>; it reaches the private
// ResolveBase through the friend declaration in each handle.
template <class Self>
TweenBase* TweenHandleBase<Self>::Base() const {
    return static_cast<const Self*>(this)->ResolveBase();
}

// The lambda runs before With returns, so callers may capture their parameters by reference.
template <class Self>
template <class F>
Self TweenHandleBase<Self>::With(F&& apply) const {
    if (TweenBase* t = Base()) {
        apply(*t);
    }
    return *static_cast<const Self*>(this);
}

// The member pointer picks which callback field to write. Assigning replaces the earlier callback,
// so a second OnComplete on the same tween drops the first.
template <class Self>
Self TweenHandleBase<Self>::SetCallback(Callback TweenBase::*member, Callback callback) const {
    return With([&](TweenBase& t) { t.*member = std::move(callback); });
}

template <class Self>
float TweenHandleBase<Self>::Query(float (TweenBase::*getter)() const) const {
    const TweenBase* t = Base();
    return t != nullptr ? (t->*getter)() : 0.0f;
}

// The member bodies are visible only in this source file, so a new handle type needs its own line
// here or its callers fail to link.
template class TweenHandleBase<TweenHandle>;
template class TweenHandleBase<SequenceHandle>;
