// Playing the solved-level confetti.
#include "puzzle/Controller_GameEffect.h"

#include "engine/core/GameObject.h"
#include "framework/EffectMgr.h"

// Sets up the confetti's transform and its particle systems and starts them, with sorting and
// looping applied before play begins.
void Controller_GameEffect::Init(Vector3 localPosition, const std::string& layerName, int sortingOrder,
                                 Vector3 localScale, bool isLoop) {
    RectTransform& rect = GetGameObject()->Transform();
    // Scale, position and rotation are all written, as a pooled object may still hold those of its
    // last use.
    rect.SetLocalScale(localScale);
    rect.SetLocalPosition(localPosition);
    rect.SetLocalRotation(0);
    const std::vector<ParticleSystem*>& systems = viewCtrl->ParticleSystems();
    EffectMgr::SetConfettiEffectSorting(systems, layerName, sortingOrder);
    EffectMgr::SetConfettiEffectLoopState(systems, isLoop);
    EffectMgr::SetConfettiEffectPlayState(systems, true);
}

// Changes the play state alone; the next Init sets the rest again.
void Controller_GameEffect::StopEffect() {
    EffectMgr::SetConfettiEffectPlayState(viewCtrl->ParticleSystems(), false);
}
