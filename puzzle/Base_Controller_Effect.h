// Base of the controllers of the pooled particle effects (a tube's closing burst, the solved-level
// confetti): placing the effect, the sorting of its renderers, looping, playing and stopping.
// TView is the effect's view and hands out its particle systems by ParticleSystems().
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/Base_Controller_GameElement.h"
#include "framework/EffectMgr.h"
#include "puzzle/LocalLayout.h"

template <class TView>
class Base_Controller_Effect : public Base_Controller_GameElement<TView> {
public:
    // Places the effect, gives every particle renderer the sorting, sets looping and plays it.
    // `localPosition` is measured from the parent's pivot, as the places of a tube's parts are
    // (a tube's pivot is its bottom centre), whatever anchors the effect's template has.
    void Init(Vector3 localPosition, const std::string& layerName, int sortingOrder, Vector3 localScale,
              bool isLoop) {
        RectTransform& rect = this->GetGameObject()->Transform();
        rect.SetLocalScale(localScale);
        LocalLayout::SetPivotLocalPosition(this->GetGameObject(), localPosition);
        rect.SetLocalRotation(0);
        const std::vector<ParticleSystem*>& systems = this->viewCtrl->ParticleSystems();
        EffectMgr::SetConfettiEffectSorting(systems, layerName, sortingOrder);
        EffectMgr::SetConfettiEffectLoopState(systems, isLoop);
        EffectMgr::SetConfettiEffectPlayState(systems, true);
    }

    // Alive particles finish; no new ones are emitted.
    void StopEffect() { EffectMgr::SetConfettiEffectPlayState(this->viewCtrl->ParticleSystems(), false); }
};
