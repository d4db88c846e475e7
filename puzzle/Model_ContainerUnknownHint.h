// The question-mark marker over a hidden layer: its pooled template and its fade time.
#pragma once

#include <string>

#include "framework/Singleton.h"

class Model_ContainerUnknownHint : public Singleton<Model_ContainerUnknownHint> {
public:
    static inline const std::string NAME = "ContainerUnknownHint";
    static inline const std::string PATH = "GameElement/Prefab/ContainerUnknownHint";
    static constexpr float FADE_ANIM_TIME = 0.2f;

private:
    friend class Singleton<Model_ContainerUnknownHint>;
    Model_ContainerUnknownHint() = default;
};
