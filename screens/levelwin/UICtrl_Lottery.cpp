// Finding the cells and the pointer, and showing the chosen cell.
#include "screens/levelwin/UICtrl_Lottery.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

// Collects the strip's cells and pointer when the view is created, then places the pointer and
// colours the cells on request. The cells are stored in the order they are found, and that
// position is the index used for both the data and the highlight. Without the mask node there are
// no cells and the travel range stays at zero.
void UICtrl_Lottery::Awake() {
    Base_View_UI::Awake();
    lottery.MaskAreaRectTrans = GetViewObj("IMG_Mask");
    lottery.PointRectTrans = GetViewObj("IMG_Pointer");
    GameObject* mask = lottery.MaskAreaRectTrans.Get();
    if (mask == nullptr) {
        return;
    }
    const float width = mask->Transform().RectSize().x;
    // The range is centred on zero in the pointer's local space: a strip 700 wide gives -350 to
    // 350.
    lottery.minX = -width / 2;
    lottery.maxX = width / 2;
    for (::Image* image : mask->GetComponentsInChildren<::Image>(true)) {
        GameObject* node = image->GetGameObject();
        if (node->GetName().find("IMG_Area") == std::string::npos) {
            continue;
        }
        LotteryCell cell;
        cell.Image = image;
        if (GameObject* text = node->FindChild("TEXT_Coeff")) {
            cell.Text = text->GetComponent<::Text>();
        }
        // Both colours start as the template's own, so a cell that gets no data looks the same
        // chosen or not.
        cell.normalColor = image->GetColor();
        cell.highlightColor = image->GetColor();
        lottery.CellList.push_back(cell);
    }
}

void UICtrl_Lottery::SetLotteryData(const std::vector<Model_Lottery::LotteryInfo>& lotteryInfoList) {
    if (lottery.CellList.size() != lotteryInfoList.size()) {
        return;
    }
    for (std::size_t i = 0; i < lotteryInfoList.size(); ++i) {
        LotteryCell& cell = lottery.CellList[i];
        const Model_Lottery::LotteryInfo& info = lotteryInfoList[i];
        if (::Text* text = cell.Text.Get()) {
            text->SetText("X" + std::to_string(info.Coeff));
        }
        // The colours are only stored here; they reach the image at the next
        // SetLotteryChosenIndex.
        cell.normalColor = info.GetNormalColor();
        cell.highlightColor = info.GetHighlightColor();
    }
}

void UICtrl_Lottery::SetLotteryProgress(float progress) {
    GameObject* pointer = lottery.PointRectTrans.Get();
    if (pointer == nullptr) {
        return;
    }
    Vector3 position = pointer->Transform().LocalPosition();
    // On a range of -350 to 350, a progress of 0.25 gives -350 + 0.25 x 700 = -175.
    position.x = lottery.minX + std::clamp(progress, 0.0f, 1.0f) * (lottery.maxX - lottery.minX);
    pointer->Transform().SetLocalPosition(position);
}

void UICtrl_Lottery::SetLotteryChosenIndex(int index) {
    for (std::size_t i = 0; i < lottery.CellList.size(); ++i) {
        const LotteryCell& cell = lottery.CellList[i];
        if (::Image* image = cell.Image.Get()) {
            // An index outside the list matches no cell and leaves the whole strip in normal
            // colours.
            image->SetColor(static_cast<int>(i) == index ? cell.highlightColor : cell.normalColor);
        }
    }
}
