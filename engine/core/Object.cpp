// Instance ids and the shared destroy entry.
#include "engine/core/Object.h"

#include <atomic>

namespace {
// Starts at 1, so 0 is never an early id; atomic, so concurrent constructions get different ids.
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string objectName)
    : name(std::move(objectName)), instanceId(nextInstanceId++), token(std::make_shared<LifeToken>()) {}

// Covers deletion without Destroy: remaining refs still read empty.
Object::~Object() { token->alive = false; }

void Object::Destroy(Object* object) {
    if (object != nullptr && object->IsAlive()) {
        object->DestroyNow();
    }
}
