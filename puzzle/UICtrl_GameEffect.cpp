// Collecting the confetti's particle systems, inactive ones included.
#include "puzzle/UICtrl_GameEffect.h"

#include "engine/core/GameObject.h"

void UICtrl_GameEffect::Awake() {
    Base_View_GameElement::Awake();
    particleSystems = GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
}
