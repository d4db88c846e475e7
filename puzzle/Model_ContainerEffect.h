// The burst that plays when a tube closes: its pooled template and its tuning by tube capacity
// (taller tubes throw faster, in a narrower cone).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/Singleton.h"

// Holds the tuning of the burst in two tables that are used one after the other: a particle
// system's name gives its effect type, then the tube's capacity and that type give the speed range
// and cone angle. The tables are static constants, so reading them needs no instance.
class Model_ContainerEffect : public Singleton<Model_ContainerEffect> {
public:
    static inline const std::string NAME = "ContainerFinishedEffect";
    static inline const std::string PATH = "GUI/Prefab/Effect/ContainerFinishedEffect";

    // SMOKE has no row in either table below, so a lookup by it finds nothing.
    enum class ContainerEffectType : std::int32_t { CONFETTI = 0, STREAMER = 1, SMOKE = 2 };

    // The rows below fill these fields by position: {5000, 8000, 8} is minimum speed, maximum
    // speed, angle. Reordering the fields would change the meaning of each row without a compile
    // error.
    struct ContainerEffectData {
        float mainStartSpeedMin = 0;
        float mainStartSpeedMax = 0;
        float shapeAngle = 0;
    };

    // Particle systems of the burst by name; the others keep what the template gives them.
    static inline const std::map<std::string, ContainerEffectType> EFFECT_TYPE_DICT = {
        {"ConfettiMain", ContainerEffectType::CONFETTI}, {"ConfettiMainLight", ContainerEffectType::CONFETTI},
        {"Confetti", ContainerEffectType::CONFETTI},     {"ConfettiLight", ContainerEffectType::CONFETTI},
        {"Streamers", ContainerEffectType::STREAMER},
    };

    // Keys run from 1 to 8. Capacities 1 to 4 share one setting; from 5 up the speeds are higher
    // and the angles are 6, 5, 4 and 4. A const map has no operator[], so read it with find or at.
    static inline const std::map<int, std::map<ContainerEffectType, ContainerEffectData>>
        CONTAINER_EFFECT_DATA_DICT = {
            {1,
             {{ContainerEffectType::CONFETTI, {5000, 8000, 8}},
              {ContainerEffectType::STREAMER, {5000, 8000, 8}}}},
            {2,
             {{ContainerEffectType::CONFETTI, {5000, 8000, 8}},
              {ContainerEffectType::STREAMER, {5000, 8000, 8}}}},
            {3,
             {{ContainerEffectType::CONFETTI, {5000, 8000, 8}},
              {ContainerEffectType::STREAMER, {5000, 8000, 8}}}},
            {4,
             {{ContainerEffectType::CONFETTI, {5000, 8000, 8}},
              {ContainerEffectType::STREAMER, {5000, 8000, 8}}}},
            {5,
             {{ContainerEffectType::CONFETTI, {6000, 9000, 6}},
              {ContainerEffectType::STREAMER, {6000, 10000, 6}}}},
            {6,
             {{ContainerEffectType::CONFETTI, {7000, 9000, 5}},
              {ContainerEffectType::STREAMER, {7000, 12000, 5}}}},
            {7,
             {{ContainerEffectType::CONFETTI, {8000, 10000, 4}},
              {ContainerEffectType::STREAMER, {8000, 13000, 4}}}},
            {8,
             {{ContainerEffectType::CONFETTI, {8000, 11000, 4}},
              {ContainerEffectType::STREAMER, {8000, 14000, 4}}}},
        };

private:
    // Lets the base class reach the private constructor.
    friend class Singleton<Model_ContainerEffect>;
    Model_ContainerEffect() = default;
};
