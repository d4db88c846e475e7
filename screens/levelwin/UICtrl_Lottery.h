// The lottery strip's view: a row of coloured cells ("IMG_Mask/...IMG_Area...") and a pointer
// ("IMG_Pointer") that travels from the strip's left end to its right end as the progress goes
// from 0 to 1. The strip's width, taken when the view is created, sets the pointer's travel.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Base_View_UI.h"
#include "screens/levelwin/Model_Lottery.h"

class UICtrl_Lottery : public Base_View_UI {
public:
    struct LotteryCell {
        Ref<::Image> Image;
        Ref<::Text> Text;
        Color normalColor = Color::White();
        Color highlightColor = Color::White();
    };
    struct Lottery {
        // Left to right.
        std::vector<LotteryCell> CellList;
        Ref<GameObject> MaskAreaRectTrans;
        Ref<GameObject> PointRectTrans;
        float minX = 0;
        float maxX = 0;
    };

    // Each cell shows "X" and its multiplier and takes its colours, but only when there are as
    // many cells as entries; otherwise the cells keep the template's look.
    void SetLotteryData(const std::vector<Model_Lottery::LotteryInfo>& lotteryInfoList);
    // The pointer at that fraction of the strip (clamped to 0..1); its height is kept.
    void SetLotteryProgress(float progress);
    // Cell `index` in its highlight colour, every other cell in its normal colour.
    void SetLotteryChosenIndex(int index);

    const Lottery& GetLottery() const { return lottery; }

protected:
    void Awake() override;

private:
    Lottery lottery;
};
