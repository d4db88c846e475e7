// The coin counter of the main screen, the play screen and the level-win popup. While enabled it
// follows the stored coin count: coins added play a claim animation (coins flying into the box)
// and count the shown number up; coins spent count down at once. The end of a count-up is how the
// level-win popup learns that its reward has been collected.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Canvas;
class GameObject;
class Text;

class CoinBoxCtrl : public Component {
public:
    enum class CarryPanel { NULL_ = 0, MAIN_PANEL = 1, MAIN_PLAY_PANEL = 2, LEVEL_WIN_POPUP_PANEL = 3 };
    enum class AnimType { NORMAL = 0, MULTI = 1 };

    struct CoinClaimAnimInfo {
        std::string name;
        std::string path;
    };
    struct CoinAddTextAnim {
        int startValue = 0;
        int endValue = 0;
        float delay = 0;
    };

    static inline const std::map<AnimType, CoinClaimAnimInfo> COIN_CLAIM_ANIM_DICT = {
        {AnimType::NORMAL, {"CoinClaimNormal", "GUI/Prefab/Anim/CoinClaimNormal"}},
        {AnimType::MULTI, {"CoinClaimMulti", "GUI/Prefab/Anim/CoinClaimMulti"}},
    };
    // Seconds from the claim's start to the first count step: the coins arrive first.
    static inline const std::map<AnimType, float> TEXT_ANIM_PLAY_DELAY_DICT = {
        {AnimType::NORMAL, 0.75f},
        {AnimType::MULTI, 1.5f},
    };
    static constexpr int COUNT_STEPS = 25;
    static constexpr float COUNT_STEP_TIME = 0.02f;

    // Which screen the box sits on (reported with the end of a count-up) and its drawing order.
    void Init(CarryPanel carryPanel, const std::string& sortingLayerName, int sortingOrder);

    CarryPanel GetCarryPanel() const { return carryPanel; }
    int CoinNum() const { return coinNum; }
    // The number the box shows now.
    int ShownCoinNum() const { return shownCoinNum; }
    std::size_t ClaimAnimCount() const;

    void HandleOnCoinNumChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void IncCoinNum(int target);
    void DecCoinNum(int target);
    void PlayCoinAddTextAnim();
    Routine AddCoinText(int start, int end, float delay);
    void ShowCoinNum(int value);

    Ref<Canvas> canvas;
    CarryPanel carryPanel = CarryPanel::NULL_;
    Ref<Text> coinNumText;
    int coinNum = 0;
    int shownCoinNum = 0;
    std::vector<Ref<GameObject>> coinClaimAnimList;
    std::deque<CoinAddTextAnim> coinAddTextAnimQueue;
    RoutineHandle coinAddTextRoutine;
};
