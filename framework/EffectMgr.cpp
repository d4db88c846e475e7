// The effect operations over lists of particle systems and over node trees.
#include "framework/EffectMgr.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace {

// ParticleSystem::IsAlive speaks of particles; whether the component still exists is Object's.
bool IsUsable(const ParticleSystem* system) {
    // The cast picks Object's IsAlive. Called on the system directly, the particle version would
    // answer, and an existing system with no particles would be skipped, so a stopped one could
    // not be started again.
    return system != nullptr && static_cast<const Object*>(system)->IsAlive();
}

bool IsUsable(const GameObject* node) {
    return node != nullptr && node->IsAlive();
}

}  // namespace

void EffectMgr::SetConfettiEffectSorting(const std::vector<ParticleSystem*>& particleSystems,
                                         const std::string& sortingLayerName, int sortingOrder) {
    for (ParticleSystem* system : particleSystems) {
        if (!IsUsable(system)) {
            continue;
        }
        if (ParticleSystemRenderer* renderer = system->GetRenderer()) {
            renderer->SetSortingLayerName(sortingLayerName);
            renderer->SetSortingOrder(sortingOrder);
        }
    }
}

// Collects the systems present now and hands them to the list overload; systems added below the
// node later keep their own sorting until this is called again.
void EffectMgr::SetConfettiEffectSorting(GameObject* node, const std::string& sortingLayerName,
                                         int sortingOrder) {
    if (!IsUsable(node)) {
        return;
    }
    SetConfettiEffectSorting(node->GetComponentsInChildren<ParticleSystem>(true), sortingLayerName,
                             sortingOrder);
}

// Sets the flag only, and neither starts nor stops a system; that is the job of
// SetConfettiEffectPlayState.
void EffectMgr::SetConfettiEffectLoopState(const std::vector<ParticleSystem*>& particleSystems, bool isLoop) {
    for (ParticleSystem* system : particleSystems) {
        if (IsUsable(system)) {
            system->Main().loop = isLoop;
        }
    }
}

void EffectMgr::SetConfettiEffectLoopState(GameObject* node, bool isLoop) {
    if (!IsUsable(node)) {
        return;
    }
    // False leaves inactive systems out, unlike the sorting overload. A part switched on
    // afterwards keeps its own loop setting, so activate the parts before calling this.
    SetConfettiEffectLoopState(node->GetComponentsInChildren<ParticleSystem>(false), isLoop);
}

// There is no overload for a node, so a caller holding one gathers its systems first and thereby
// decides whether inactive ones are included.
void EffectMgr::SetConfettiEffectPlayState(const std::vector<ParticleSystem*>& particleSystems, bool isPlay) {
    for (ParticleSystem* system : particleSystems) {
        if (!IsUsable(system)) {
            continue;
        }
        if (isPlay) {
            system->Play();
        } else {
            system->Stop();
        }
    }
}
