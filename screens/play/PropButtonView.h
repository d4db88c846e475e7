// The look of one prop button: enabled or dimmed through its state fade, the icon's place, the
// coin and ad marks, and the count or price in the well. It belongs with the play screen's model
// in the design; it lives here, beside the view that owns it, because it drives screen widgets.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/Model_MainPlayPanel.h"

class GameObject;
class NormalButtonStateCtrl;
class Text;

class PropButtonView {
public:
    static constexpr Vector3 ICON_DISABLE_POSITION{0, 0, 0};
    static constexpr Vector3 ICON_ENABLE_POSITION{0, 14, 0};
    static inline const std::string NUM_FORMAT_COUNT = "x{0}";
    static inline const std::string NUM_FORMAT_COST = "{0}";
    static inline const std::string NUM_FORMAT_NULL = "";
    // Where the price sits across the well, right of the coin mark.
    static constexpr float PRICE_TEXT_X = 14;

    // Finds the parts under the button root; the state fade is added when the template has none.
    explicit PropButtonView(GameObject* root);

    // The look of `state`: the count text shows `leftNum` for stock and `costValue` for coins.
    void SetState(Model_MainPlayPanel::PropButtonState state, int leftNum, int costValue);

    NormalButtonStateCtrl* MainButtonStateCtrl() const { return mainButtonStateCtrl.Get(); }
    GameObject* Root() const { return root.Get(); }
    std::string CountText() const;

private:
    Ref<GameObject> root;
    Ref<NormalButtonStateCtrl> mainButtonStateCtrl;
    Ref<GameObject> iconRectTrans;
    Ref<GameObject> coinImgTrans;
    Ref<GameObject> adImgTrans;
    Ref<Text> numText;
    bool stateShown = false;
};
