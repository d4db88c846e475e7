// The view of a tube's closing burst: every particle system below the effect object.
#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "framework/Base_View_GameElement.h"

class UICtrl_ContainerEffect : public Base_View_GameElement {
public:
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }

protected:
    void Awake() override;

private:
    std::vector<ParticleSystem*> particleSystems;
};
