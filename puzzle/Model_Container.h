// Constants and records of a tube: its pooled template, motion timings, the bubble tuning by
// capacity, one layer, and the tube's three states (sorted, closing, part in a pour).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/Vector3.h"
#include "framework/Singleton.h"
#include "puzzle/Model_MapInfo.h"

class Model_Container : public Singleton<Model_Container> {
public:
    using ColorType = Model_MapInfo::ColorType;

    static inline const std::string NAME = "Container";
    static inline const std::string PATH = "GameElement/Prefab/Container";
    static constexpr float FADE_IN_TIME = 0.5f;
    static constexpr float REMAP_TIME = 0.2f;
    static constexpr float CONTAINER_TRANS_MOVE_TIME = 0.3f;
    // Lift and drop of a chosen tube.
    static constexpr float CHOOSE_MOVE_TIME = 0.1f;
    // A sorted tube closes this long after the pours around it have ended.
    static constexpr float FIX_DELAY_TIME = 0.5f;
    static constexpr Vector3 CHOOSE_MOVE_OFFSET{0, 40, 0};
    static constexpr Vector3 RECEIVER_POINT_OFFSET{0, 0, 0};
    static constexpr Vector3 SCALE{1, 1, 1};

    // The bubbles of a closed tube: start lifetime, speed and size ranges and the cone angle.
    struct BubbleEffectInfo {
        float StartLifeTimeMin = 0;
        float StartLifeTimeMax = 0;
        float StartSpeedMin = 0;
        float StartSpeedMax = 0;
        float StartSizeMin = 0;
        float StartSizeMax = 0;
        float ShapeAngle = 0;
    };
    // By capacity 1..8; taller tubes get longer-lived, faster, bigger bubbles in a narrower cone.
    static inline const std::map<int, BubbleEffectInfo> BUBBLE_EFFECT_INFO_DICT = {
        {1, {1.0f, 2.2f, 20, 40, 7, 15, 0.56f}},          {2, {1.3f, 2.8f, 30, 60, 7.3f, 15.6f, 0.41f}},
        {3, {1.6f, 3.4f, 40, 80, 7.6f, 16.2f, 0.26f}},    {4, {2.0f, 4.0f, 50, 100, 8, 17, 0.1f}},
        {5, {2.5f, 4.5f, 55, 109, 8.5f, 17.7f, 0.0875f}}, {6, {3.0f, 5.0f, 60, 118, 9, 18.4f, 0.075f}},
        {7, {3.5f, 5.5f, 65, 127, 9.5f, 19.1f, 0.0625f}}, {8, {3.0f, 6.0f, 70, 135, 10, 20, 0.05f}},
    };

    // One layer of a tube. A hidden layer keeps its true colour.
    class ColorData {
    public:
        ColorData() = default;
        ColorData(Model_MapInfo::ColorType color, bool isUnknown)
            : colorType(color), isUnknownState(isUnknown) {}

        Model_MapInfo::ColorType ColorType() const { return colorType; }
        void SetColorType(Model_MapInfo::ColorType value) { colorType = value; }
        bool IsUnknownState() const { return isUnknownState; }
        void SetIsUnknownState(bool value) { isUnknownState = value; }

    private:
        Model_MapInfo::ColorType colorType = Model_MapInfo::ColorType::NULL_;
        bool isUnknownState = false;
    };

    // What a tube's layers amount to.
    enum class DataState : std::int32_t {
        UNSORTED = 0,
        SORTED_EMPTY = 1,
        SORTED_FILLED = 2,    // every layer of its colour, and full
        SORTED_UNFILLED = 3,  // every layer of its colour, with room left
    };
    // The tube's cap.
    enum class AnimState : std::int32_t {
        FIXED = 0,  // closed
        UNFIXED = 1,
        FIXING = 2,
        UNFIXING = 3,
    };
    // The tube's part in a pour. (The name is spelled so.)
    enum class TrasnferState : std::int32_t {
        IDLE = 0,
        REMAPPING = 1,               // sliding to a new slot
        TRANSFER_OUT_MOVE = 2,       // source travelling to the receiver
        TRANSFER_OUT_POUR = 3,       // source pouring
        TRANSFER_OUT_MOVE_BACK = 4,  // source travelling home
        TRANSFER_IN_WAIT = 5,        // receiver waiting for the source to arrive
        TRANSFER_IN_POUR = 6,        // receiver filling
    };

private:
    friend class Singleton<Model_Container>;
    Model_Container() = default;
};
