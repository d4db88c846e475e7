// Texts come from the localization tables where they exist; numbers are language-free.
#include "services/UICtrl_HouseAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "framework/Model_UI.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"
#include "game/ProgressionRules.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_Container.h"
#include "puzzle/UICtrl_Container.h"

namespace {

using ContentType = LocalizationData::ContentType;

// Fills the house-ad card by finding nodes by path below the view and writing texts, numbers and
// sizes to them. ShowFeature turns on one feature's art and hands over to the method that writes
// its texts. The theme card also takes sample tubes from the object pool and appends them to
// `tubes`, so ReleaseTubes has to run before another theme card is shown. SetCountdown refreshes
// the number and the bar until SetRewardEarned swaps them for the continue button.
constexpr const char* TITLE_PATH = "IMG_Panel/IMG_Head/TEXT_Title";
constexpr const char* CAPTION_PATH = "IMG_Panel/TEXT_Caption";
constexpr const char* TIMER_PATH = "IMG_Timer";
constexpr const char* PROGRESS_PATH = "IMG_Panel/IMG_Progress";
// An entry's position is the numeric value of its Model_HouseAd::Feature, because ShowFeature
// compares the index with the enum. If FEATURE_COUNT grows, a name is needed here too: an entry
// left out is a null pointer, which ShowFeature would append to a string.
constexpr const char* FEATURE_NODES[Model_HouseAd::FEATURE_COUNT] = {"Theme", "Trophies", "Season"};

}  // namespace

void UICtrl_HouseAd::RegistButtonClickAction() {
    // Both the close and the continue button run this. The handler is read at the click, not at
    // registration, so it may be set or replaced later.
    const auto close = [this] {
        if (onCloseClicked) {
            onCloseClicked();
        }
    };
    AddButtonClickListener(GetViewObj(CLOSE_PATH), close);
    AddButtonClickListener(GetViewObj(CONTINUE_PATH), close);
    AddButtonClickListener(GetViewObj(FEATURE_PATH), [this] {
        if (onFeatureClicked) {
            onFeatureClicked();
        }
    });
}

// A missing node gives null instead of a text, so callers that use the result directly check it
// first.
Text* UICtrl_HouseAd::TextAt(const std::string& path) const {
    GameObject* node = GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}

void UICtrl_HouseAd::ShowFeature(Model_HouseAd::Feature feature) {
    for (int i = 0; i < Model_HouseAd::FEATURE_COUNT; ++i) {
        if (GameObject* node = GetViewObj(FEATURE_PATH + "/" + FEATURE_NODES[i])) {
            // Every feature node is set, not just the chosen one, so art left on by an earlier
            // call goes off. A feature with value 1 turns on "Trophies" and turns off the other
            // two.
            node->SetActive(i == static_cast<int>(feature));
        }
    }
    SetTextLocalizationContent(TextAt(CONTINUE_PATH + "/TEXT_Name"), ContentType::BTN_CONTINUE);
    switch (feature) {
        case Model_HouseAd::Feature::THEME:
            ShowTheme();
            return;
        case Model_HouseAd::Feature::TROPHIES:
            ShowTrophies();
            return;
        case Model_HouseAd::Feature::SEASON:
            ShowSeason();
            return;
    }
}

void UICtrl_HouseAd::ShowTheme() {
    const Model_Content::ThemeType theme = Model_HouseAd::Instance()->NextTheme();
    const std::vector<int>& owned = DataMgr::Instance()->ContentThemeUnlockedList();
    const auto condition = ProgressionRules::THEME_UNLOCK_CONDITION_DICT.find(theme);
    Text* caption = TextAt(CAPTION_PATH);
    // A theme without an unlock condition is shown like an owned one. This test also guards the
    // else branch, which reads through `condition` and must not do so at end().
    if (ProgressionRules::IsOwnedTheme(owned, theme) ||
        condition == ProgressionRules::THEME_UNLOCK_CONDITION_DICT.end()) {
        SetTextLocalizationContent(TextAt(TITLE_PATH), ContentType::TITLE_THEME);
        SetTextLocalizationContent(caption, ContentType::TIP_THEME_CARD_OWNED);
    } else {
        SetTextLocalizationContent(TextAt(TITLE_PATH), ContentType::TITLE_THEME_UNLOCK);
        const bool classic = condition->second.gameMode == Model_Sort::GameMode::CLASSIC;
        // Classic mode has its own wording and any other mode gets the second one; the level is
        // passed in as the text's argument.
        SetTextLocalizationContent(caption,
                                   classic ? ContentType::TIP_THEME_CARD_UNLOCK_CONDITION_1
                                           : ContentType::TIP_THEME_CARD_UNLOCK_CONDITION_2,
                                   {std::to_string(condition->second.level)});
    }
    // The texts are already written here, so a card without this node still has its title and
    // caption.
    GameObject* parent = GetViewObj(FEATURE_PATH + "/Theme/PH_Tubes");
    if (parent == nullptr) {
        return;
    }
    using ColorType = Model_MapInfo::ColorType;
    // The colour types are the same on every card; only the theme given to Init changes. The third
    // tube lists one layer fewer than the others.
    const Model_MapInfo::ContainerMap samples[] = {
        {Model_HouseAd::SAMPLE_TUBE_CAPACITY,
         {ColorType::TYPE_6, ColorType::TYPE_3, ColorType::TYPE_4, ColorType::TYPE_1}},
        {Model_HouseAd::SAMPLE_TUBE_CAPACITY,
         {ColorType::TYPE_5, ColorType::TYPE_2, ColorType::TYPE_8, ColorType::TYPE_6}},
        {Model_HouseAd::SAMPLE_TUBE_CAPACITY, {ColorType::TYPE_4, ColorType::TYPE_1, ColorType::TYPE_3}},
    };
    const int count = static_cast<int>(std::size(samples));
    for (int i = 0; i < count; ++i) {
        Controller_Container* container = nullptr;
        UICtrl_Container* view = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Container::PATH, Model_Container::NAME, parent,
                                                       container, view);
        // Stopping here keeps the tubes placed so far. They are already in `tubes`, so
        // ReleaseTubes still returns them.
        if (container == nullptr) {
            return;
        }
        // Centres the row on the parent's origin: three tubes stand at -1, 0 and 1 times the
        // pitch, and four would stand at -1.5, -0.5, 0.5 and 1.5.
        const float x =
            (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * Model_HouseAd::SAMPLE_TUBE_PITCH;
        container->Init({x, 0, 0}, samples[i], theme, false, 0);
        // Standing in the card, not in a level: full size, above the card, untappable, still.
        container->SetLocalScale(1.0f);
        container->SetCanvasData(Model_UI::SORTING_LAYER_NAME, Model_HouseAd::TUBE_ORDER,
                                 Model_HouseAd::TUBE_CONTENT_ORDER);
        container->IgnoreRaycastTarget();
        view->SetBubbleState(false);
        tubes.emplace_back(container);
    }
}

void UICtrl_HouseAd::ShowTrophies() {
    SetTextLocalizationContent(TextAt(TITLE_PATH), ContentType::TITLE_TROPHY_ROOM);
    SetTextLocalizationContent(TextAt(FEATURE_PATH + "/Trophies/TEXT_Challenge"),
                               ContentType::TITLE_MODE_CHALLENGE);
    SetTextLocalizationContent(TextAt(FEATURE_PATH + "/Trophies/TEXT_Classic"),
                               ContentType::TITLE_MODE_CLASSIC);
    // The caption node is shared by the three features, so it is emptied here or it would keep the
    // text of a card shown earlier.
    if (Text* caption = TextAt(CAPTION_PATH)) {
        caption->SetText("");
    }
}

void UICtrl_HouseAd::ShowSeason() {
    DataMgr* data = DataMgr::Instance();
    const int max = ProgressionRules::CHALLENGE_MAX_LEVEL;
    // The current level is not yet cleared, so the count is one less: level 42 gives 41 done. On
    // the last level that would stop one short of the maximum, which is why the all-clear flag is
    // asked first. The clamp turns a current level of 0 into 0 done, not -1.
    const int done =
        data->IsChallengeLevelAllClear() ? max : std::clamp(data->ChallengeCurrentLevel() - 1, 0, max);
    SetTextLocalizationContent(TextAt(TITLE_PATH), ContentType::TITLE_MODE_CHALLENGE);
    SetTextLocalizationContent(TextAt(CAPTION_PATH), ContentType::TIP_THEME_CARD_UNLOCK_CONDITION_2,
                               {std::to_string(max)});
    if (Text* level = TextAt(FEATURE_PATH + "/Season/IMG_Card/TEXT_Level")) {
        level->SetText(std::to_string(done) + "/" + std::to_string(max));
    }
    // Both numbers are cast because an integer division would give 0 until the last level is done.
    SetFillWidth(FEATURE_PATH + "/Season/IMG_Card/IMG_Track",
                 static_cast<float>(done) / static_cast<float>(max));
}

// Expects the fill to be a child of the track named IMG_Fill, and changes nothing if either node
// is missing.
void UICtrl_HouseAd::SetFillWidth(const std::string& trackPath, float progress) {
    GameObject* track = GetViewObj(trackPath);
    GameObject* fill = GetViewObj(trackPath + "/IMG_Fill");
    if (track == nullptr || fill == nullptr) {
        return;
    }
    // For a track 400 wide and a fill 20 high, progress 0.5 gives a visible fill of 200, while
    // 0.04 gives 16 and hides it. Progress outside 0..1 is clamped, so the fill can't outgrow its
    // track.
    const float width = track->Transform().SizeDelta().x * std::clamp(progress, 0.0f, 1.0f);
    // The fill's round ends need its height across before it shows at all.
    fill->SetActive(width >= fill->Transform().SizeDelta().y);
    fill->Transform().SetSizeDelta({width, fill->Transform().SizeDelta().y});
}

void UICtrl_HouseAd::SetCountdown(int secondsLeft, float progress) {
    if (Text* count = TextAt(COUNT_PATH)) {
        count->SetText(std::to_string(secondsLeft));
    }
    SetFillWidth(PROGRESS_PATH, progress);
}

// Hiding the timer node hides the count as well, since that text is its child. No method here
// turns these nodes on again or hides the continue button.
void UICtrl_HouseAd::SetRewardEarned() {
    for (const char* path : {TIMER_PATH, PROGRESS_PATH}) {
        if (GameObject* node = GetViewObj(path)) {
            node->SetActive(false);
        }
    }
    if (GameObject* next = GetViewObj(CONTINUE_PATH)) {
        next->SetActive(true);
    }
}

void UICtrl_HouseAd::ReleaseTubes() {
    for (Ref<Controller_Container>& tube : tubes) {
        // A reference that no longer yields a tube is skipped. The others are emptied before they
        // are recycled, so that the pool's next user doesn't receive the sample layers.
        if (Controller_Container* container = tube.Get()) {
            container->RemoveAllContent();
            container->RemoveAllUnknownHind();
            ObjectPoolMgr::Instance()->RecycleGameCtrlObj(container);
        }
    }
    // With the list empty, a second call does nothing and no tube is recycled twice.
    tubes.clear();
}

// An empty string can mean either an empty text or a missing node; CaptionText and CountText
// behave the same way.
std::string UICtrl_HouseAd::TitleText() const {
    const Text* text = TextAt(TITLE_PATH);
    return text != nullptr ? text->GetText() : std::string();
}

std::string UICtrl_HouseAd::CaptionText() const {
    const Text* text = TextAt(CAPTION_PATH);
    return text != nullptr ? text->GetText() : std::string();
}

std::string UICtrl_HouseAd::CountText() const {
    const Text* text = TextAt(COUNT_PATH);
    return text != nullptr ? text->GetText() : std::string();
}

bool UICtrl_HouseAd::IsContinueShown() const {
    const GameObject* next = GetViewObj(CONTINUE_PATH);
    // Asks for the state in the hierarchy, so a button that is on below a hidden parent counts as
    // not shown.
    return next != nullptr && next->ActiveInHierarchy();
}
