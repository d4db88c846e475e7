// The view of the solved-level confetti: every particle system below the effect object.
#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "framework/Base_View_GameElement.h"

class UICtrl_GameEffect : public Base_View_GameElement {
public:
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }

protected:
    void Awake() override;

private:
    std::vector<ParticleSystem*> particleSystems;
};
