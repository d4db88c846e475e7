// Sets up particle effects (confetti, streamers, bubbles, popup sparkles) as a whole: the
// sorting of every renderer, looping on or off, playing or stopping. Static operations only.
// An absent node or an empty list does nothing; absent or destroyed entries are skipped.
#pragma once

#include <string>
#include <vector>

class GameObject;
class ParticleSystem;

class EffectMgr {
public:
    EffectMgr() = delete;

    // Systems without a renderer are not drawn and are skipped.
    static void SetConfettiEffectSorting(const std::vector<ParticleSystem*>& particleSystems,
                                         const std::string& sortingLayerName, int sortingOrder);
    // Every system in the node and below it, inactive ones included, so that parts switched on
    // later already draw in the right place.
    static void SetConfettiEffectSorting(GameObject* node, const std::string& sortingLayerName,
                                         int sortingOrder);

    static void SetConfettiEffectLoopState(const std::vector<ParticleSystem*>& particleSystems, bool isLoop);
    // Only the systems in the node and below it that are active in the hierarchy.
    static void SetConfettiEffectLoopState(GameObject* node, bool isLoop);

    // Playing starts a cycle on every system that is not emitting; stopping lets alive
    // particles finish.
    static void SetConfettiEffectPlayState(const std::vector<ParticleSystem*>& particleSystems, bool isPlay);
};
