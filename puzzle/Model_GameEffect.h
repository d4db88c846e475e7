// The full-screen confetti of a solved guided level: its pooled template.
#pragma once

#include <string>

#include "framework/Singleton.h"

class Model_GameEffect : public Singleton<Model_GameEffect> {
public:
    static inline const std::string NAME = "SuccessConfetti_Add";
    static inline const std::string PATH = "GUI/Prefab/Effect/SuccessConfetti_Add";

private:
    friend class Singleton<Model_GameEffect>;
    Model_GameEffect() = default;
};
