// Collecting the burst's particle systems, inactive ones included.
#include "puzzle/UICtrl_ContainerEffect.h"

#include "engine/core/GameObject.h"

void UICtrl_ContainerEffect::Awake() {
    Base_View_GameElement::Awake();
    particleSystems = GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
}
