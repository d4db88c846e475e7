// Tween-only options of a handle.
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenMgr.h"
#include "engine/tween/internal/Tween.h"

// Forwards the tween-only options to the pooled tween found by slot and generation, and returns
// the handle either way, so calls chain even after the tween ended.
TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (Tween* t = Resolve()) {
        t->SetRelative(relative);
    }
    return *this;
}

TweenHandle TweenHandle::From() const {
    if (Tween* t = Resolve()) {
        t->SetFrom();
    }
    return *this;
}

Tween* TweenHandle::Resolve() const {
    return TweenMgr::ResolveTween(slot, generation);
}

TweenBase* TweenHandle::ResolveBase() const {
    return Resolve();
}
