// The screens of the game: their types, object names, template keys and sorting orders.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

// Describes the game's screens: which types exist, the object name and template key of each, and
// the orders that stack them. GetUIInfo looks a UIType up in one fixed table, while existUIObjDict
// holds the live objects under the same UIType keys. That map has room for one object per type, so
// a second screen of a type cannot be kept beside the first.
class Model_UI : public Singleton<Model_UI> {
public:
    static inline const std::string SORTING_LAYER_NAME = "UI";
    static inline const std::string UI_PREFAB_PATH = "GUI/Prefab/UI/";

    enum class UIType {
        NULL_ = 0,
        PANEL_SPLASH = 1,
        PANEL_LOADING = 2,
        PANEL_GUIDE_PLAY = 3,
        PANEL_MAIN = 4,
        PANEL_MAIN_PLAY = 5,
        // 6 is not used. The numbers are written out, so adding or removing a type leaves the
        // others unchanged.
        POPUP_LEVEL_WIN_LARGE = 7,
        POPUP_SETTING = 8,
        POPUP_RATE = 9,
        POPUP_RATE_FINISHED = 10,
        PANEL_THEME = 11,
        POPUP_THEME_GET = 12,
        PANEL_TROPHY_ROOM = 13,
        POPUP_TROPHY_GET = 14,
        DEBUG_LEVEL_SET = 21,
        REMINDER_MIDDLE_BANNER = 22,
    };

    enum class CanvasType { EXPAND = 0, MTACH_WIDTH = 1 };

    // Sorting orders on the layer "UI".
    enum class SortingOrder {
        BASE_SCENE = 0,
        BASE_SCENE_EFFECT = 1,
        BASE_SCENE_ELEMENT_0 = 2,
        BASE_SCENE_ELEMENT_0_EFFECT = 3,
        BASE_SCENE_ELEMENT_1 = 4,
        BASE_SCENE_ELEMENT_1_EFFECT = 5,
        BASE_SCENE_ELEMENT_2 = 6,
        BASE_SCENE_ELEMENT_3 = 7,
        BASE_SCENE_ELEMENT_MASK = 8,
        BASE_POPUP = 9,
        BASE_POPUP_EFFECT = 10,
        BASE_POPUP_ELEMENT_0 = 11,
        BASE_POPUP_ELEMENT_0_EFFECT = 12,
        BASE_POPUP_ELEMENT_1 = 13,
        BASE_POPUP_ELEMENT_1_EFFECT = 14,
        BASE_POPUP_ELEMENT_2 = 15,
        BASE_POPUP_ELEMENT_2_EFFECT_0 = 16,
        BASE_POPUP_ELEMENT_2_EFFECT_1 = 17,
        BASE_POPUP_ELEMENT_2_EFFECT_2 = 18,
        BASE_POPUP_ELEMENT_2_EFFECT_3 = 19,
        // 20 and 21 are free. A result popup and its parts take 22 to 32, above the 9 to 19 of a
        // base popup.
        RESULT_POPUP = 22,
        RESULT_POPUP_EFFECT = 23,
        RESULT_POPUP_ELEMENT_0 = 24,
        RESULT_POPUP_ELEMENT_0_EFFECT = 25,
        RESULT_POPUP_ELEMENT_1 = 26,
        RESULT_POPUP_ELEMENT_1_EFFECT = 27,
        RESULT_POPUP_ELEMENT_2 = 28,
        RESULT_POPUP_ELEMENT_2_EFFECT_0 = 29,
        RESULT_POPUP_ELEMENT_2_EFFECT_1 = 30,
        RESULT_POPUP_ELEMENT_2_EFFECT_2 = 31,
        RESULT_POPUP_ELEMENT_2_EFFECT_3 = 32,
        REMINDER = 33,
    };

    struct UIInfo {
        // Has to be declared before path: members are initialised in declaration order, and path
        // reads name. UIInfo("PanelMain 1") gets the path "GUI/Prefab/UI/PanelMain 1".
        std::string name;
        std::string path;
        UIInfo(std::string objectName) : name(std::move(objectName)), path(UI_PREFAB_PATH + name) {}  // NOLINT
    };

    static const std::map<UIType, UIInfo>& uiInfoDict();
    // The entry of a type, or nothing for a type without one.
    static std::optional<UIInfo> GetUIInfo(UIType uiType);
    static int Order(SortingOrder order) { return static_cast<int>(order); }

    // Every created and not destroyed screen, shown or hidden.
    std::map<UIType, Ref<GameObject>> existUIObjDict;
};
