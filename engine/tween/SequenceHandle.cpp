// Building a sequence through its handle.
#include "engine/tween/SequenceHandle.h"

#include <utility>

#include "engine/tween/TweenMgr.h"
#include "engine/tween/internal/Sequence.h"

// Each building call looks the sequence up, passes the step on if it is still there, and returns a
// copy of this handle either way, so a chain on an ended sequence runs through without effect. A
// tween handle is resolved at the same moment, and one that no longer resolves reaches the
// sequence as a null pointer.
SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    if (Sequence* s = Resolve()) {
        s->Append(tween.Resolve());
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    if (Sequence* s = Resolve()) {
        s->Join(tween.Resolve());
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float time, TweenHandle tween) const {
    if (Sequence* s = Resolve()) {
        s->Insert(time, tween.Resolve());
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Sequence* s = Resolve()) {
        s->AppendInterval(seconds);
    }
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Sequence* s = Resolve()) {
        s->PrependInterval(seconds);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (Sequence* s = Resolve()) {
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float time, std::function<void()> callback) const {
    if (Sequence* s = Resolve()) {
        s->InsertCallback(time, std::move(callback));
    }
    return *this;
}

// Looked up again on every call, because the pool slot may have gone to another sequence since the
// last one.
Sequence* SequenceHandle::Resolve() const {
    return TweenMgr::ResolveSequence(slot, generation);
}

// The implicit conversion to the base needs the full Sequence definition, hence the include above.
TweenBase* SequenceHandle::ResolveBase() const {
    return Resolve();
}
