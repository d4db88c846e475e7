// The motion of a coin-claim animation object, which plays on its own each time it is shown:
// every child "IMG_Coin_<n>" starts unseen at its template position, fades in, flies to the
// object's origin (the coin box) with an ease-in while shrinking, and vanishes there; the child
// "IMG_Glint_<n>", where there is one, pops at the box as coin n arrives.
//   Template fields: flyTime (seconds of one coin's flight, 0.45), stagger (seconds between two
//   coins' starts, 0.05).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"

class GameObject;

class CoinClaimAnim : public Component {
public:
    static constexpr float FADE_IN_TIME = 0.1f;
    static constexpr float ARRIVAL_SCALE = 0.6f;
    static constexpr float GLINT_GROW_TIME = 0.12f;
    static constexpr float GLINT_FADE_TIME = 0.18f;

    float flyTime = 0.45f;
    float stagger = 0.05f;

    // Seconds from the start until the last coin has arrived and its glint has faded.
    float Duration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Coin {
        Ref<GameObject> coin;
        Ref<GameObject> glint;
        Vector3 start;
    };
    void CollectCoins();

    std::vector<Coin> coins;
    bool collected = false;
    SequenceHandle sequence;
};
