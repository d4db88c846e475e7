// Tuning the closing burst by the capacity of its tube.
#include "puzzle/Controller_ContainerEffect.h"

#include "engine/core/GameObject.h"
#include "puzzle/Model_ContainerEffect.h"

// Tunes the burst in two lookups, first by the tube's capacity and then by the effect type that
// each particle system's object name maps to.
void Controller_ContainerEffect::SetEffectDataByCapacity(int capacity) {
    const auto byCapacity = Model_ContainerEffect::CONTAINER_EFFECT_DATA_DICT.find(capacity);
    // An unlisted capacity leaves all speeds and angles as they were; nothing falls back to a
    // default.
    if (byCapacity == Model_ContainerEffect::CONTAINER_EFFECT_DATA_DICT.end()) {
        return;
    }
    for (ParticleSystem* system : viewCtrl->ParticleSystems()) {
        const auto type = Model_ContainerEffect::EFFECT_TYPE_DICT.find(system->GetGameObject()->GetName());
        // Matching is by object name, so a renamed system drops out of the tuning without an
        // error.
        if (type == Model_ContainerEffect::EFFECT_TYPE_DICT.end()) {
            continue;
        }
        const auto data = byCapacity->second.find(type->second);
        if (data == byCapacity->second.end()) {
            continue;
        }
        system->Main().startSpeed =
            ParticleRange::Between(data->second.mainStartSpeedMin, data->second.mainStartSpeedMax);
        system->Shape().angle = data->second.shapeAngle;
    }
}
