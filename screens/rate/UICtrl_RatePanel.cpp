// Rating buttons and stars -> bus messages.
#include "screens/rate/UICtrl_RatePanel.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "screens/rate/Model_Rate.h"

namespace {
// Finds the rating popup's stars and rate button, sets its texts and turns taps into bus messages.
// Stars are numbered from 1 in the layout and the messages but from 0 in `starImgList`: IMG_Star3
// sends 3 and sits at index 2. Awake fills that list, so SetStars has no effect before it.
std::string StarPath(int number) {
    return "IMG_Panel/IMG_Star" + std::to_string(number);
}
}  // namespace

void UICtrl_RatePanel::Awake() {
    Base_View_UI_Popup::Awake();
    rateButtonTrans = GetViewObj("IMG_Panel/BUT_Rate");
    for (int number = 1; number <= Model_Rate::STAR_COUNT; ++number) {
        GameObject* star = GetViewObj(StarPath(number));
        // A missing star still gets an empty entry; skipping it would shift the later stars to the
        // wrong index.
        starImgList.emplace_back(star != nullptr ? star->GetComponent<Image>() : nullptr);
    }
}

void UICtrl_RatePanel::Start() {
    using Type = LocalizationData::ContentType;
    const std::pair<const char*, Type> texts[] = {
        {"IMG_Panel/TEXT_Tip", Type::TIP_RATE},
        {"IMG_Panel/BUT_Later/TEXT_Name", Type::BTN_RATE_LATER},
        {"IMG_Panel/BUT_Rate/TEXT_Name", Type::BTN_RATE_GO},
    };
    for (const auto& [path, type] : texts) {
        if (GameObject* node = GetViewObj(path)) {
            SetTextLocalizationContent(node->GetComponent<Text>(), type);
        }
    }
}

void UICtrl_RatePanel::RegistButtonClickAction() {
    for (int number = 1; number <= Model_Rate::STAR_COUNT; ++number) {
        // `number` is captured by value, since the loop variable is gone by the time of a tap.
        AddObjectClickListener(GetViewObj(StarPath(number)), [number] {
            MsgMgr::Instance()->Send(Model_Message::UI::ON_IMG_RATE_STAR_CLICK, number);
        });
    }
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Rate"),
                           [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_RATE_CLICKED); });
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Later"),
                           [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_RATE_LATER_CLICKED); });
}

void UICtrl_RatePanel::SetStars(int score) {
    const Model_Rate::SpriteDict& sprites = Model_Rate::Instance()->StarSpriteDict();
    for (std::size_t i = 0; i < starImgList.size(); ++i) {
        if (Image* star = starImgList[i].Get()) {
            // With a score of 3, indices 0 to 2 are on and 3 and 4 are off.
            star->SetSprite(sprites.at(static_cast<int>(i) < score));
        }
    }
}
