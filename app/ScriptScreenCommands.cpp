// The screen sections of the script state.
#include "app/ScriptScreenCommands.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <map>

#include "app/ScriptRunner.h"
#include "collections/trophy/Controller_TrophyCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "framework/CustomDateTime.h"
#include "game/DataMgr.h"
#include "game/StoredDateTime.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_Content.h"
#include "screens/banner/Controller_MiddleBannerReminder.h"
#include "screens/debug/Controller_LevelSet.h"
#include "screens/guide/Controller_GuideHand.h"
#include "screens/guide/Controller_GuidePlayPanel.h"
#include "screens/levelwin/Controller_LevelWinPanel_Large.h"
#include "screens/loading/Controller_LoadingPanel.h"
#include "screens/main/Controller_MainPanelNew.h"
#include "screens/play/Controller_MainPlayPanel.h"
#include "screens/rate/Controller_RatePanel.h"
#include "screens/rate/Model_Rate.h"
#include "screens/setting/Controller_SettingPanel.h"
#include "screens/setting/Model_SettingPanel.h"
#include "screens/theme/Controller_ThemeCard.h"
#include "screens/theme/Controller_ThemeGetPanel.h"
#include "screens/theme/Controller_ThemePanel.h"
#include "screens/theme/Model_ThemePanel.h"
#include "screens/trophy/Controller_TrophyGetPanel.h"
#include "screens/trophy/Controller_TrophyRoomPanel.h"
#include "screens/trophy/Model_TrophyGetPanel.h"
#include "screens/trophy/Model_TrophyRoomPanel.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "screens/widgets/LineProgressBarCtrl.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "screens/widgets/TextureProgressBarCtrl.h"

namespace {

// The switch has no default, so a value outside the listed panels reaches the "?" after it. "NULL"
// here is a plain string in the output, unlike the JSON null that other sections give for a
// missing screen.
const char* CarryPanelName(CoinBoxCtrl::CarryPanel panel) {
    switch (panel) {
        case CoinBoxCtrl::CarryPanel::NULL_:
            return "NULL";
        case CoinBoxCtrl::CarryPanel::MAIN_PANEL:
            return "MAIN_PANEL";
        case CoinBoxCtrl::CarryPanel::MAIN_PLAY_PANEL:
            return "MAIN_PLAY_PANEL";
        case CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL:
            return "LEVEL_WIN_POPUP_PANEL";
    }
    return "?";
}

// Walks the tree under each root of the active scene and adds one entry per coin box found. The
// shown and the stored number come from separate getters, so a script can tell when the figure on
// screen differs from the stored coins.
nlohmann::json CoinBoxesState() {
    // Made an array up front so that a scene without coin boxes, or no active scene at all, gives
    // [] and not null.
    nlohmann::json boxes = nlohmann::json::array();
    if (Scene* scene = Scene::Active()) {
        for (GameObject* root : scene->Roots()) {
            for (CoinBoxCtrl* box : root->GetComponentsInChildren<CoinBoxCtrl>()) {
                boxes.push_back({{"panel", CarryPanelName(box->GetCarryPanel())},
                                 {"shown", box->ShownCoinNum()},
                                 {"stored", box->CoinNum()}});
            }
        }
    }
    return boxes;
}

// Follows scene, panel and bar in turn, each step passing a null on to the next, so one check of
// the bar covers a missing link at any of them.
nlohmann::json LoadingState() {
    Scene* scene = Scene::Active();
    const Controller_LoadingPanel* loading =
        scene != nullptr ? scene->FindComponent<Controller_LoadingPanel>() : nullptr;
    const LineProgressBarCtrl* bar = loading != nullptr ? loading->ProgressBarCtrl() : nullptr;
    if (bar == nullptr) {
        // In a function returning nlohmann::json, nullptr becomes JSON null. The other screen
        // sections use the same value for "this screen does not exist".
        return nullptr;
    }
    // The cast cuts the fraction off, so a bar at 0.995 reports 99 and 100 appears only once the
    // bar value reaches 1. CardState rounds instead, so the two percentages are not
    // interchangeable.
    return {{"percent", static_cast<int>(bar->PercentValue() * 100.0f)}, {"handle", bar->IsHandleShown()}};
}

// Reads the two reminder lines and works out which tube the hand points at. A missing text object
// gives an empty string; a hand that is absent or not playing gives a null "hand".
nlohmann::json GuideState() {
    Scene* scene = Scene::Active();
    const Controller_GuidePlayPanel* guide =
        scene != nullptr ? scene->FindComponent<Controller_GuidePlayPanel>() : nullptr;
    if (guide == nullptr) {
        return nullptr;
    }
    const auto textOf = [](const Text* text) { return text != nullptr ? text->GetText() : std::string(); };
    const Controller_GuideHand* hand = guide->GuideHandCtrl();
    const bool handPlaying = hand != nullptr && hand->ViewCtrl()->IsPlaying();
    // Stays null unless the hand is playing and its target tube is found in the list, so a script
    // can tell "no hand" from slot 0.
    nlohmann::json handTarget = nullptr;
    if (handPlaying && guide->GuideClickContainerCtrl() != nullptr) {
        // The slot of the tube the hand taps, as the level section numbers them.
        const BaseSortMgr* rules = guide->GetGameObject()->GetComponent<BaseSortMgr>();
        const auto& list = rules->ContainerCtrlList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The tubes are matched by pointer, not by what they hold, so two tubes with equal
            // contents are still told apart. If the target is the third entry, "hand" is 2.
            if (list[i].Get() == guide->GuideClickContainerCtrl()) {
                handTarget = static_cast<int>(i);
            }
        }
    }
    return {{"top", textOf(guide->ViewCtrl()->TopReminderText())},
            {"bottom", textOf(guide->ViewCtrl()->BottomReminderText())},
            {"hand", handTarget}};
}

// These strings are what scripts compare against. A new state needs its own case, or it is
// reported as "?".
const char* PropStateName(Model_MainPlayPanel::PropButtonState state) {
    switch (state) {
        case Model_MainPlayPanel::PropButtonState::DISABLE:
            return "DISABLE";
        case Model_MainPlayPanel::PropButtonState::SUFFICIENT_STOCK:
            return "SUFFICIENT_STOCK";
        case Model_MainPlayPanel::PropButtonState::USE_BY_COIN:
            return "USE_BY_COIN";
        case Model_MainPlayPanel::PropButtonState::USE_BY_AD:
            return "USE_BY_AD";
    }
    return "?";
}

// Combines two sources: the state of each prop comes from the model, while counts, level, price
// and flags come from the view, that is, from what is on display.
nlohmann::json PlayState() {
    Scene* scene = Scene::Active();
    const Controller_MainPlayPanel* play =
        scene != nullptr ? scene->FindComponent<Controller_MainPlayPanel>() : nullptr;
    if (play == nullptr) {
        return nullptr;
    }
    const UICtrl_MainPlayPanel* view = play->ViewCtrl();
    nlohmann::json props = nlohmann::json::object();
    const std::pair<const char*, Model_MainPlayPanel::PropButtonType> names[] = {
        {"addContainer", Model_MainPlayPanel::PropButtonType::ADD_CONTAINER},
        {"backPrestep", Model_MainPlayPanel::PropButtonType::BACK_PRESTEP},
        {"remind", Model_MainPlayPanel::PropButtonType::REMIND_NEXT},
    };
    // Binds each JSON key to its prop type, so a new prop needs just one more row in the table
    // above.
    for (const auto& [name, type] : names) {
        const PropButtonView* button = view->PropButton(type);
        // The count is the button's text, not a number. A prop with no button keeps its model
        // state and gets an empty count.
        props[name] = {
            {"state", PropStateName(Model_MainPlayPanel::Instance()->PropButtonInfoDict[type].state)},
            {"count", button != nullptr ? button->CountText() : ""}};
    }
    // "noWayOut" needs the bubble to be up as well as the dead-end words in it, so it is true only
    // together with "noMoreMove"; text left in a hidden bubble does not count. "coinBox" is false
    // both when the panel has no coin box and when the box or one of its parents is inactive.
    return {{"level", view->LevelText()},
            {"props", props},
            {"skipPrice", view->SkipCostText()},
            {"mask", view->IsMaskShown()},
            {"noMoreMove", view->IsNoMoreMoveRemindShown()},
            {"noWayOut", view->IsNoMoreMoveRemindShown() &&
                             view->NoMoreMoveRemindText() == LocalizationData::ContentType::TIP_NO_WAY_OUT},
            {"themeTrial", view->IsThemeExpRemindShown()},
            {"coinBox", play->CoinBox() != nullptr && play->CoinBox()->GetGameObject()->ActiveInHierarchy()}};
}

// The lookup passes true so that the popup is found while hidden between wins; "shown" then tells
// whether it is really up. Read "shown" first, because the other values are reported for a hidden
// popup too.
nlohmann::json LevelWinState() {
    Scene* scene = Scene::Active();
    const Controller_LevelWinPanel_Large* popup =
        scene != nullptr ? scene->FindComponent<Controller_LevelWinPanel_Large>(true) : nullptr;
    if (popup == nullptr) {
        return nullptr;
    }
    // A popup without a lottery still gives a full object, with progress 0 and sweeping false, so
    // the keys do not depend on it.
    const Controller_Lottery* lottery = popup->LotteryCtrl();
    return {{"shown", popup->GetGameObject()->ActiveInHierarchy()},
            {"reward", popup->BaseWinRewardCoin()},
            {"multiplier", popup->MultiCoinCoeff()},
            {"progress", lottery != nullptr ? lottery->LotteryProgress() : 0.0f},
            {"sweeping", lottery != nullptr && lottery->IsLotteryRunning()},
            {"paid", popup->IsRewardPaid()}};
}

// The lookup shared by the setting, rate, banner and level-set sections. It passes true as
// LevelWinState does, and returns null when there is no active scene, so callers need a single
// null check.
template <class T>
const T* Find() {
    Scene* scene = Scene::Active();
    return scene != nullptr ? scene->FindComponent<T>(true) : nullptr;
}

// Compares the sprite objects themselves, not their pixels. The null check on the sprite matters:
// without it, an image with no picture would equal a missing sprite and count as showing it.
bool Shows(const Image* image, const std::shared_ptr<Sprite>& sprite) {
    return image != nullptr && sprite != nullptr && image->GetSprite() == sprite;
}

// Judges each switch by the picture its icon holds, not by the stored setting. Comparing this with
// the "switches" section reveals an icon that does not follow its stored value. The model's
// dictionaries must hold an entry for true, the "on" picture.
nlohmann::json SettingState() {
    const Controller_SettingPanel* setting = Find<Controller_SettingPanel>();
    if (setting == nullptr) {
        return nullptr;
    }
    Model_SettingPanel* model = Model_SettingPanel::Instance();
    return {{"sound", Shows(setting->ViewCtrl()->SoundIconImage(), model->SoundIconSpriteDict().at(true))},
            {"vibration",
             Shows(setting->ViewCtrl()->ShakeIconImage(), model->VibrationIconSpriteDict().at(true))},
            {"colorMarks",
             Shows(setting->ViewCtrl()->ColorMarkIconImage(), model->ColorMarkIconSpriteDict().at(true))},
            {"deadEndWarning", Shows(setting->ViewCtrl()->DeadEndWarningIconImage(),
                                     model->DeadEndWarningIconSpriteDict().at(true))}};
}

// The two helping switches as stored, whatever screen is up.
nlohmann::json SwitchesState() {
    // Goes straight to the stored data and needs no scene, so this section is an object even when
    // the setting panel does not exist.
    DataMgr* data = DataMgr::Instance();
    return {{"colorMarks", data->ColorMarksEnabled()}, {"deadEndWarning", data->DeadEndWarningEnabled()}};
}

nlohmann::json RateState() {
    const Controller_RatePanel* rate = Find<Controller_RatePanel>();
    if (rate == nullptr) {
        return nullptr;
    }
    // This one "on" sprite is the yardstick for all the stars below: a star counts as lit when its
    // image holds this very object.
    const std::shared_ptr<Sprite>& on = Model_Rate::Instance()->StarSpriteDict().at(true);
    int starsOn = 0;
    for (const Ref<Image>& star : rate->ViewCtrl()->StarImgList()) {
        starsOn += Shows(star.Get(), on) ? 1 : 0;
    }
    const NormalButtonStateCtrl* button = rate->RateButtonStateCtrl();
    // The score comes from the model and "starsOn" from the images, so a script can check that the
    // drawing follows the choice. With the "on" sprite in three of the list's images, "starsOn" is
    // 3 whatever the score says.
    return {{"score", Model_Rate::Instance()->Score()},
            {"starsOn", starsOn},
            {"rateEnabled", button != nullptr && button->IsEnable()}};
}

nlohmann::json BannerState() {
    const Controller_MiddleBannerReminder* banner = Find<Controller_MiddleBannerReminder>();
    if (banner == nullptr) {
        return nullptr;
    }
    const Image* image = banner->ViewCtrl()->BannerImage();
    const Text* text = banner->ViewCtrl()->BannerText();
    // A banner without an image reports alpha 0, the same as a fully faded one.
    const float alpha = image != nullptr ? image->GetColor().a : 0.0f;
    // The alpha is widened to double before rounding to keep the printed number short. A float
    // 0.35 is about 0.34999999 as a double; times 100 it rounds to 35, and dividing gives 0.35.
    return {{"text", text != nullptr ? text->GetText() : std::string()},
            {"alpha", std::round(static_cast<double>(alpha) * 100.0) / 100.0},
            {"playing", banner->ViewCtrl()->IsPlaying()}};
}

nlohmann::json LevelSetState() {
    const Controller_LevelSet* levelSet = Find<Controller_LevelSet>();
    if (levelSet == nullptr) {
        return nullptr;
    }
    // A missing field and an empty one both read as an empty string.
    const auto textOf = [](const InputField* field) {
        return field != nullptr ? field->GetText() : std::string();
    };
    return {{"level", textOf(levelSet->ViewCtrl()->LevelInputField())},
            {"coins", textOf(levelSet->ViewCtrl()->CoinInputField())}};
}

// Checks everything before changing the text: the path must be given, lead to an input field, and
// that field must accept focus. A path with no words after it is valid and leaves the field empty.
bool TypeInto(const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) {
        error = "type takes a scene path and the text to type";
        return false;
    }
    GameObject* node = ScriptRunner::FindByScenePath(args[0]);
    InputField* field = node != nullptr ? node->GetComponent<InputField>() : nullptr;
    if (field == nullptr) {
        error = "no text field at " + args[0];
        return false;
    }
    field->ActivateInputField();
    // Focus is tested after the activation because the activation is what should have given it.
    // Stopping here comes before the clearing below, so a failed command does not wipe the text.
    if (!field->IsFocused()) {
        error = "the text field at " + args[0] + " is not shown";
        return false;
    }
    // Word 0 is the path, so typing starts at word 1 and a space goes before each word from the
    // second on: the arguments PATH, ab, cd type "ab cd".
    std::string typed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        typed += (i > 1 ? " " : "") + args[i];
    }
    // The old text is cleared first so that the new text replaces it. The words then go in through
    // TypeText and not SetText, which lets the field apply its own rules to them as it would to a
    // player's typing.
    field->SetText("");
    field->TypeText(typed);
    field->DeactivateInputField();
    return true;
}

// ---- The main screen and the trophies

nlohmann::json CardState(const Controller_GameModeCardNew* card) {
    // A main panel without this card reports null for it, while the rest of the "main" section is
    // still filled in.
    if (card == nullptr) {
        return nullptr;
    }
    const UICtrl_GameModeCardNew* view = card->ViewCtrl();
    const std::string leftTime = view->LeftTimeText();
    const TextureProgressBarCtrl* bar = card->ProgressCtrl();
    // The bar is rounded to the nearest whole percent, so 0.666 gives 67; a card with no bar gives
    // 0. An empty time text becomes JSON null, so a script need not treat "" as a special case.
    return {{"name", view->ButtonText()},
            {"progress", view->ProgressText()},
            {"bar", bar != nullptr ? static_cast<int>(std::lround(bar->PercentValue() * 100.0f)) : 0},
            {"enabled", card->IsEnabled()},
            {"leftTime", leftTime.empty() ? nlohmann::json(nullptr) : nlohmann::json(leftTime)}};
}

// Each mode card is described by CardState and can be null by itself. The panel is also found
// while hidden, which is why "shown" is reported apart from its existence.
nlohmann::json MainState() {
    Scene* scene = Scene::Active();
    const Controller_MainPanelNew* panel =
        scene != nullptr ? scene->FindComponent<Controller_MainPanelNew>(true) : nullptr;
    if (panel == nullptr) {
        return nullptr;
    }
    const UICtrl_MainPanelNew* view = panel->ViewCtrl();
    return {{"shown", panel->GetGameObject()->ActiveInHierarchy()},
            {"challenge", CardState(panel->ChallengeCardCtrl())},
            {"classic", CardState(panel->ClassicCardCtrl())},
            {"trophyRoomButton", view->IsTrophyRoomButtonShown()},
            {"coinBox", view->IsCoinBoxShown()},
            {"mask", view->IsMaskShown()}};
}

// Everything that is not CHALLENGE comes out as CLASSIC. There is no "?" fallback here, so a third
// type would need a change in this line.
const char* TrophyTypeName(Model_Trophy::Type type) {
    return type == Model_Trophy::Type::CHALLENGE ? "CHALLENGE" : "CLASSIC";
}

// Draws on three places: the model for the page and the card list, the panel's view for the page
// text and the arrows, and each card's own view for its words.
nlohmann::json TrophyRoomState() {
    Scene* scene = Scene::Active();
    const Controller_TrophyRoomPanel* room =
        scene != nullptr ? scene->FindComponent<Controller_TrophyRoomPanel>(true) : nullptr;
    if (room == nullptr) {
        return nullptr;
    }
    const Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    const auto textOf = [](const Text* text) { return text != nullptr ? text->GetText() : std::string(); };
    nlohmann::json cards = nlohmann::json::array();
    for (const Ref<GameObject>& node : model->CardList) {
        // Empty entries and nodes without a trophy card are left out, so a position in the printed
        // list can differ from the index in CardList.
        const Controller_TrophyCard* card = node ? node->GetComponent<Controller_TrophyCard>() : nullptr;
        if (card == nullptr) {
            continue;
        }
        // A card may have no trophy; it is still listed, with an empty info text and 0 stars.
        const Controller_Trophy* trophy = card->TrophyCtrl();
        cards.push_back(
            {{"mode", textOf(card->ViewCtrl()->ModeText())},
             {"info", trophy != nullptr ? textOf(trophy->ViewCtrl()->InfoText()) : ""},
             {"date", textOf(card->ViewCtrl()->CollectedTimeText())},
             {"stars",
              trophy != nullptr ? UICtrl_Trophy::GetStarInfo(trophy->ViewCtrl()->StarLevel()).Num : 0}});
    }
    const UICtrl_TrophyRoomPanel* view = room->ViewCtrl();
    // The model counts pages from 0 and the output from 1, so index 0 prints as page 1 and the
    // last page equals "pages".
    return {{"shown", room->GetGameObject()->ActiveInHierarchy()},
            {"page", model->ShowPageIndex + 1},
            {"pages", model->ShowPageNum},
            {"pageText", view->PageText()},
            {"previous", view->IsPreviousPageEnabled()},
            {"next", view->IsNextPageEnabled()},
            {"cards", cards}};
}

nlohmann::json TrophyGetState() {
    Scene* scene = Scene::Active();
    const Controller_TrophyGetPanel* popup =
        scene != nullptr ? scene->FindComponent<Controller_TrophyGetPanel>(true) : nullptr;
    if (popup == nullptr) {
        return nullptr;
    }
    // The type is taken from the model and not from the popup, so it is reported whether or not
    // the popup is up.
    return {{"shown", popup->GetGameObject()->ActiveInHierarchy()},
            {"type", TrophyTypeName(Model_TrophyGetPanel::Instance()->TrophyType)},
            {"areas", popup->TrophyAreaList().size()},
            {"collecting", popup->IsCollecting()}};
}

nlohmann::json TrophiesState() {
    DataMgr* data = DataMgr::Instance();
    // A std::map is walked in rising key order, so entries are sorted by key and not by date:
    // trophies 12 and 3 print as 3, then 12. With no trophies the result is an empty array.
    const auto list = [](const std::map<int, CustomDateTime::DateTime>& dict) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& [key, time] : dict) {
            entries.push_back({{"key", key}, {"date", StoredDateTime::Format(time)}});
        }
        return entries;
    };
    return {{"challenge", list(data->ChallengeTrophyDict())}, {"classic", list(data->ClassicTrophyDict())}};
}

// As with the other name tables, a state without a case here prints as "?".
const char* LockStateName(Model_ThemeCard::LockState state) {
    switch (state) {
        case Model_ThemeCard::LockState::UNLOCKED:
            return "UNLOCKED";
        case Model_ThemeCard::LockState::TO_UNLOCK_COIN:
            return "TO_UNLOCK_COIN";
        case Model_ThemeCard::LockState::TO_UNLOCK_AD:
            return "TO_UNLOCK_AD";
        case Model_ThemeCard::LockState::LOCKED:
            return "LOCKED";
    }
    return "?";
}

// Themes by type number (1 = the first); the owned list and the chosen index as stored (0-based).
nlohmann::json ThemesState() {
    DataMgr* data = DataMgr::Instance();
    // "panel" and "get" are present from the start and stay null until their screens are found.
    // "tubes" is different: the key is added only when the scene has a BaseSortMgr, so a script
    // must allow for its absence.
    nlohmann::json state = {{"using", static_cast<int>(data->UsingContentTheme())},
                            {"owned", data->ContentThemeUnlockedList()},
                            {"chosenIndex", data->ContentThemeChosenIndex()},
                            {"panel", nullptr},
                            {"get", nullptr}};
    // The themes the level's tubes are drawn in, in slot order.
    Scene* scene = Scene::Active();
    if (const BaseSortMgr* sort = scene != nullptr ? scene->FindComponent<BaseSortMgr>() : nullptr) {
        nlohmann::json tubes = nlohmann::json::array();
        for (const Ref<Controller_Container>& tube : sort->ContainerCtrlList()) {
            const Controller_Content* content = tube ? tube->ContentCtrl() : nullptr;
            // A tube without content gets 0, which is no theme since type numbers start at 1.
            // Pushing it instead of skipping it keeps each position equal to the slot number.
            tubes.push_back(content != nullptr ? static_cast<int>(content->GetThemeType()) : 0);
        }
        state["tubes"] = tubes;
    }
    if (const auto* panel = scene != nullptr ? scene->FindComponent<Controller_ThemePanel>(true) : nullptr) {
        const Model_ThemePanel* model = Model_ThemePanel::Instance();
        nlohmann::json cards = nlohmann::json::array();
        // Missing cards are skipped, but each printed card carries its index in the full list.
        // That is the number the themecard command takes, so use "index" and not the position in
        // "cards".
        for (std::size_t i = 0; i < model->themeCardList.size(); ++i) {
            const Controller_ThemeCard* card = model->themeCardList[i].Get();
            if (card == nullptr) {
                continue;
            }
            const Model_ThemeCard::State& cardState = card->State();
            cards.push_back({{"index", i},
                             {"lock", LockStateName(cardState.lockState)},
                             {"trying", cardState.isTrying},
                             {"chosen", cardState.isChosen},
                             {"button", card->ViewCtrl()->IsUnlockButtonShown()}});
        }
        state["panel"] = {{"shown", panel->GetGameObject()->ActiveInHierarchy()},
                          {"page", model->showPageIndex + 1},
                          {"pages", model->showPageNum},
                          {"coinText", panel->ViewCtrl()->CoinText()},
                          {"cards", cards}};
    }
    if (const auto* popup = scene != nullptr ? scene->FindComponent<Controller_ThemeGetPanel>(true) : nullptr) {
        const Controller_ThemeCard* card = popup->ShownCard();
        // "theme" is 0 when the popup holds no card, following the same rule as the tubes above.
        state["get"] = {{"shown", popup->GetGameObject()->ActiveInHierarchy()},
                        {"theme", card != nullptr ? static_cast<int>(card->Theme()) : 0}};
    }
    return state;
}

// A tap on theme card INDEX of the panel, or with "buy" on its unlock button, through the same
// raycast as a player's tap (cards share one name, so a scene path cannot tell them apart).
bool ThemeCardCommand(const std::vector<std::string>& args, std::string& error) {
    double index = 0;
    // The order of these tests matters: the empty check guards args[0], and ParseNumber must fill
    // the index before it is compared. "-1" and "1.5" are refused here; a whole number past the
    // last card gets the later message.
    if (args.empty() || args.size() > 2 || !ScriptRunner::ParseNumber(args[0], index) || index < 0 ||
        index != std::floor(index) || (args.size() == 2 && args[1] != "buy")) {
        error = "themecard takes a card index (0, 1, ...) and optionally buy";
        return false;
    }
    const auto& cards = Model_ThemePanel::Instance()->themeCardList;
    // The bound is checked as a double before the cast, so a huge number is not converted to an
    // index. An index past the end and an empty list entry both end as a null card.
    const Controller_ThemeCard* card =
        index < static_cast<double>(cards.size()) ? cards[static_cast<std::size_t>(index)].Get() : nullptr;
    if (card == nullptr) {
        error = "there is no theme card " + args[0];
        return false;
    }
    GameObject* target = args.size() == 2 ? card->ViewCtrl()->GetUnlockButtonTransform() : card->GetGameObject();
    if (target == nullptr) {
        error = "theme card " + args[0] + " has no unlock button";
        return false;
    }
    Engine* engine = Engine::Instance();
    // The tap goes to a screen position, the centre of the target, so what lies on top there can
    // receive it. Success means that the tap was sent; whether the card reacted has to be read
    // from the state.
    engine->Events().Click(EventSystem::ScreenCenterOf(*target, engine->Width(), engine->Height()));
    return true;
}

// Accepts a number without a fraction inside low..high, both ends included: for 1 to 10, "7"
// passes while "2.5" and "11" fail. The range is tested before the cast, and out is left untouched
// on failure.
bool WholeNumber(const std::string& text, long long low, long long high, long long& out) {
    double value = 0;
    if (!ScriptRunner::ParseNumber(text, value) || value != std::floor(value) ||
        value < static_cast<double>(low) || value > static_cast<double>(high)) {
        return false;
    }
    out = static_cast<long long>(value);
    return true;
}

// Sets up the stored record as a returning player's would be.
bool RecordCommand(const std::vector<std::string>& args, std::string& error) {
    DataMgr* data = DataMgr::Instance();
    long long value = 0;
    const std::string field = args.empty() ? "" : args[0];
    // Trophy is handled first because it alone takes three words. WholeNumber stands last in the
    // condition, so the value is parsed only once the names match.
    if (field == "trophy" && args.size() == 3 && (args[1] == "challenge" || args[1] == "classic") &&
        WholeNumber(args[2], 1, 1000000000, value)) {
        const bool challenge = args[1] == "challenge";
        // This is a copy, changed and then handed back through the setter, so the stored
        // dictionary changes only in that call. Trophies already collected are kept.
        auto trophies = challenge ? data->ChallengeTrophyDict() : data->ClassicTrophyDict();
        // Recording a key that exists replaces its date with the current time and adds no second
        // entry. The upper limit of 1000000000 keeps the cast to int in range.
        trophies[static_cast<int>(value)] = CustomDateTime::CurrentTime();
        challenge ? data->SetChallengeTrophyDict(std::move(trophies))
                  : data->SetClassicTrophyDict(std::move(trophies));
        return true;
    }
    if (args.size() == 2) {
        // A known field with a bad value does not return here; it falls past the remaining tests,
        // whose names differ, to the common error at the end.
        if ((field == "guideFinished" || field == "challengeAllClear") && WholeNumber(args[1], 0, 1, value)) {
            field == "guideFinished" ? data->SetIsClassicGuideFinished(value == 1)
                                     : data->SetIsChallengeLevelAllClear(value == 1);
            return true;
        }
        if (field == "classicLevel" && WholeNumber(args[1], 1, 1000000000, value)) {
            data->SetClassicLevel(static_cast<int>(value));
            return true;
        }
        if (field == "challengeLevel" && WholeNumber(args[1], 1, DataMgr::CHALLENGE_MAX_LEVEL, value)) {
            data->SetChallengeCurrentLevel(static_cast<int>(value));
            // The top level is raised when needed but not lowered. With a top of 40,
            // "challengeLevel 25" leaves it at 40, and "challengeLevel 50" moves it to 50.
            if (data->ChallengeTopLevel() < value) {
                data->SetChallengeTopLevel(static_cast<int>(value));
            }
            return true;
        }
        if (field == "season" && WholeNumber(args[1], 1, 1000000, value)) {
            // The season is initialised first and the index written after it, so the requested
            // number is the one that stands whatever the initialisation stored.
            data->InitChallengeSeason();
            data->SetChallengeSeasonIndex(static_cast<int>(value));
            return true;
        }
        // Negative seconds are allowed on purpose of the range: -60 sets the end one minute into
        // the past, which gives a season that is already over.
        if (field == "seasonLeft" && WholeNumber(args[1], -100000000, 100000000, value)) {
            data->SetChallengeSeasonEndTime(CustomDateTime::CurrentTime() + std::chrono::seconds(value));
            return true;
        }
    }
    // Shared by an unknown field, a wrong number of words and a value out of range. The "1 to 100"
    // is fixed text while the check uses DataMgr::CHALLENGE_MAX_LEVEL, so change both together.
    error =
        "record takes guideFinished 0|1, classicLevel N, challengeLevel N (1 to 100), challengeAllClear 0|1, "
        "season N, seasonLeft SECONDS, or trophy challenge|classic KEY";
    return false;
}

}  // namespace

// Ties each function to the name scripts use, so renaming a string here breaks scripts that read
// or call it. The functions hold no state and look up the scene and the singletons when called, so
// nothing here needs a screen to exist yet.
void ScriptScreenCommands::Install(ScriptRunner& runner) {
    runner.AddStateSection("play", PlayState);
    runner.AddStateSection("coinBoxes", CoinBoxesState);
    runner.AddStateSection("loading", LoadingState);
    runner.AddStateSection("guide", GuideState);
    runner.AddStateSection("levelWin", LevelWinState);
    // Groups four popups under one key. The group itself is an object at all times; each member
    // turns null by itself when its popup does not exist.
    runner.AddStateSection("popups", [] {
        return nlohmann::json{{"setting", SettingState()},
                              {"rate", RateState()},
                              {"banner", BannerState()},
                              {"levelSet", LevelSetState()}};
    });
    runner.AddCommand("type", TypeInto);
    runner.AddStateSection("main", MainState);
    runner.AddStateSection("trophyRoom", TrophyRoomState);
    runner.AddStateSection("trophyGet", TrophyGetState);
    runner.AddStateSection("trophies", TrophiesState);
    runner.AddStateSection("themes", ThemesState);
    runner.AddStateSection("switches", SwitchesState);
    runner.AddCommand("themecard", ThemeCardCommand);
    runner.AddCommand("record", RecordCommand);
}
