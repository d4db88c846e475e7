// The catalogue of message names on the bus, in groups. Senders and listeners always use a
// member, never a literal. Each value is its own name, except ON_IMG_THEME_PAGE_TAB_CLICKED.
#pragma once

#include <string>

// Gives each bus message one string key, shared by its senders and listeners. MsgMgr finds its
// entry by the text of the key, not by the member. The nested structs only sort names for the
// reader: the bus sees one flat set of strings, so a value has to be unique across all groups, or
// two messages would share one listener list. No payload type is stated here; the first
// registration under a key fixes it, and senders and later listeners have to use the same type.
class Model_Message {
public:
    // Keys about screens, buttons and their animations. A click and the change of state it may
    // lead to are separate keys: a listener on ON_BTN_SOUND_SWITCH_CLICKED is not called by a send
    // of Data::ON_SOUND_SWITCH_STATE_CHANGED, and the reverse holds too.
    struct UI {
        // The bus keeps no past messages. A listener registered after ON_SPLASH_START was sent
        // never hears of that send, so whoever needs this message must register before it goes
        // out; the same goes for the other keys.
        static inline const std::string ON_SPLASH_START = "ON_SPLASH_START";
        static inline const std::string ON_SPLASH_END = "ON_SPLASH_END";
        // START and END are two separate entries: the bus does not check that a start gets its
        // end. A listener that keeps state between the two has to cope with an end it saw no start
        // for, for example when it registered halfway.
        static inline const std::string ON_LOADING_START = "ON_LOADING_START";
        static inline const std::string ON_LOADING_END = "ON_LOADING_END";
        static inline const std::string ON_LOADING_PANEL_EXIT = "ON_LOADING_PANEL_EXIT";
        static inline const std::string ON_BTN_LOADING_CONTINUE_CLICKED = "ON_BTN_LOADING_CONTINUE_CLICKED";
        static inline const std::string ON_CLASSIC_GUIDE_START = "ON_CLASSIC_GUIDE_START";
        static inline const std::string ON_CLASSIC_GUIDE_FINISHED = "ON_CLASSIC_GUIDE_FINISHED";
        static inline const std::string ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED = "ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED";
        static inline const std::string ON_MAIN_PLAY_FROM_GUIDE_START = "ON_MAIN_PLAY_FROM_GUIDE_START";
        static inline const std::string ON_BTN_SETTING_CLICKED = "ON_BTN_SETTING_CLICKED";
        static inline const std::string ON_BTN_THEME_CLICKED = "ON_BTN_THEME_CLICKED";
        static inline const std::string ON_BTN_RESTART_CLICKED = "ON_BTN_RESTART_CLICKED";
        static inline const std::string ON_BTN_SKIP_CLICKED = "ON_BTN_SKIP_CLICKED";
        static inline const std::string ON_BTN_ADD_CONTAINER_CLICKED = "ON_BTN_ADD_CONTAINER_CLICKED";
        static inline const std::string ON_BTN_PRESTEP_CLICKED = "ON_BTN_PRESTEP_CLICKED";
        static inline const std::string ON_BTN_REMIND_NEXT_CLICKED = "ON_BTN_REMIND_NEXT_CLICKED";
        // Success and failure are two keys rather than one key with a flag. Code that has to react
        // to either outcome needs a registration under this key and the next, and a removal under
        // both as well.
        static inline const std::string ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_SUCCESS = "ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_SUCCESS";
        static inline const std::string ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED = "ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED";
        static inline const std::string ON_BTN_CHALLENGE_MAP_BACK_HOME_CLICKED = "ON_BTN_CHALLENGE_MAP_BACK_HOME_CLICKED";
        static inline const std::string ON_BTN_CHALLENGE_MAP_LEVEL_CLICKED = "ON_BTN_CHALLENGE_MAP_LEVEL_CLICKED";
        static inline const std::string ON_CHALLENGE_MAP_LEVEL_MAP_CHOOSED = "ON_CHALLENGE_MAP_LEVEL_MAP_CHOOSED";
        // One removal takes away only the last equal listener, so code that registers each time a
        // screen opens has to remove as often as it registers, or its function is still called
        // afterwards.
        static inline const std::string ON_POPUP_LEVEL_WIN_SHOW = "ON_POPUP_LEVEL_WIN_SHOW";
        static inline const std::string ON_POPUP_LEVEL_WIN_CLOSE = "ON_POPUP_LEVEL_WIN_CLOSE";
        static inline const std::string ON_BTN_COIN_REWARD_NORMAL_CLICKED = "ON_BTN_COIN_REWARD_NORMAL_CLICKED";
        static inline const std::string ON_BTN_COIN_REWARD_MULTI_CLICKED = "ON_BTN_COIN_REWARD_MULTI_CLICKED";
        static inline const std::string ON_ANIM_COIN_REWARD_MULTI_FINISHED = "ON_ANIM_COIN_REWARD_MULTI_FINISHED";
        static inline const std::string ON_ANIM_COIN_COLLECTED_FINISHED = "ON_ANIM_COIN_COLLECTED_FINISHED";
        static inline const std::string ON_BTN_SETTING_BACK_HOME_CLICKED = "ON_BTN_SETTING_BACK_HOME_CLICKED";
        static inline const std::string ON_BTN_SETTING_EXIT_CLICKED = "ON_BTN_SETTING_EXIT_CLICKED";
        static inline const std::string ON_BTN_SETTING_THEME_CLCIKED = "ON_BTN_SETTING_THEME_CLCIKED";
        static inline const std::string ON_BTN_SOUND_SWITCH_CLICKED = "ON_BTN_SOUND_SWITCH_CLICKED";
        static inline const std::string ON_BTN_VIBRATION_SWITCH_CLICKED = "ON_BTN_VIBRATION_SWITCH_CLICKED";
        static inline const std::string ON_BTN_COLOR_MARK_SWITCH_CLICKED = "ON_BTN_COLOR_MARK_SWITCH_CLICKED";
        static inline const std::string ON_BTN_DEAD_END_WARNING_SWITCH_CLICKED =
            "ON_BTN_DEAD_END_WARNING_SWITCH_CLICKED";
        static inline const std::string ON_BTN_CONSENT_CLICKED = "ON_BTN_CONSENT_CLICKED";
        static inline const std::string ON_IMG_TITLE_CLICKED = "ON_IMG_TITLE_CLICKED";
        static inline const std::string ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS = "ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS";
        static inline const std::string ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED = "ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED";
        static inline const std::string ON_MAIN_PANEL_SHOW = "ON_MAIN_PANEL_SHOW";
        static inline const std::string ON_MAIN_PANEL_CLOSE = "ON_MAIN_PANEL_CLOSE";
        static inline const std::string ON_BTN_MAIN_CHALLENGE_CLICKED = "ON_BTN_MAIN_CHALLENGE_CLICKED";
        static inline const std::string ON_BTN_MAIN_NEXT_SEASON_CLICKED = "ON_BTN_MAIN_NEXT_SEASON_CLICKED";
        static inline const std::string ON_BTN_MAIN_CLASSIC_CLICKED = "ON_BTN_MAIN_CLASSIC_CLICKED";
        static inline const std::string ON_BTN_GAME_SHARE_CLICKED = "ON_BTN_GAME_SHARE_CLICKED";
        static inline const std::string ON_BTN_MAIN_TROPHY_ROOM_CLICKED = "ON_BTN_MAIN_TROPHY_ROOM_CLICKED";
        static inline const std::string ON_BTN_MAIN_THEME_CLICKED = "ON_BTN_MAIN_THEME_CLICKED";
        static inline const std::string ON_ANIM_COIN_INC_START = "ON_ANIM_COIN_INC_START";
        static inline const std::string ON_ANIM_COIN_INC_FINISHED = "ON_ANIM_COIN_INC_FINISHED";
        static inline const std::string ON_IMG_RATE_STAR_CLICK = "ON_IMG_RATE_STAR_CLICK";
        static inline const std::string ON_BTN_RATE_CLICKED = "ON_BTN_RATE_CLICKED";
        static inline const std::string ON_BTN_RATE_LATER_CLICKED = "ON_BTN_RATE_LATER_CLICKED";
        static inline const std::string ON_BTN_RATE_THANKS_EXIT_CLICKED = "ON_BTN_RATE_THANKS_EXIT_CLICKED";
        static inline const std::string ON_IMG_THEME_CARD_CLICKED = "ON_IMG_THEME_CARD_CLICKED";
        static inline const std::string ON_BTN_THEME_CARD_UNLOCK_CLICKED = "ON_BTN_THEME_CARD_UNLOCK_CLICKED";
        static inline const std::string ON_BTN_CLOSE_THEME_CLICKED = "ON_BTN_CLOSE_THEME_CLICKED";
        // The value is what counts on the bus: a send through this member looks up
        // ON_BTN_THEME_PAGE_TAB_CLICKED, and that is also the text the trace is given. Look for
        // the value, not the member's name, when reading a trace; a literal spelled like the
        // member would lead to a different entry.
        static inline const std::string ON_IMG_THEME_PAGE_TAB_CLICKED = "ON_BTN_THEME_PAGE_TAB_CLICKED";
        static inline const std::string ON_SCROLL_THEME_PAGE_DRAG_START = "ON_SCROLL_THEME_PAGE_DRAG_START";
        static inline const std::string ON_SCROLL_THEME_PAGE_DRAG_END = "ON_SCROLL_THEME_PAGE_DRAG_END";
        static inline const std::string ON_THEME_CARD_UNLOCKED = "ON_THEME_CARD_UNLOCKED";
        static inline const std::string ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN = "ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN";
        static inline const std::string ON_BTN_THEME_GET_CONTINUE_CLICKED = "ON_BTN_THEME_GET_CONTINUE_CLICKED";
        static inline const std::string ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED = "ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED";
        static inline const std::string ON_ANIM_REMINDER_SHOW_START = "ON_ANIM_REMINDER_SHOW_START";
        static inline const std::string ON_EFFECT_POPUP_PLAY = "ON_EFFECT_POPUP_PLAY";
        static inline const std::string ON_TROPHY_CLICKED = "ON_TROPHY_CLICKED";
        static inline const std::string ON_BTN_TROPHY_ROOM_EXIT_CLICKED = "ON_BTN_TROPHY_ROOM_EXIT_CLICKED";
        static inline const std::string ON_BTN_TROPHY_ROOM_SHARE_CLICKED = "ON_BTN_TROPHY_ROOM_SHARE_CLICKED";
        static inline const std::string ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_START = "ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_START";
        static inline const std::string ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_END = "ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_END";
        static inline const std::string ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED = "ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED";
        static inline const std::string ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED = "ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED";
        static inline const std::string ON_ANIM_TROPHY_COLLECT_START = "ON_ANIM_TROPHY_COLLECT_START";
        static inline const std::string ON_ANIM_TROPHY_COLLECT_FINISHED = "ON_ANIM_TROPHY_COLLECT_FINISHED";
    };
    // Keys about levels, containers and props in play. A send returns once its last listener has
    // run and does not wait for an animation, so longer work is marked at its two ends by a _START
    // key and a _COMPLETE or _FINISHED key.
    struct Game {
        static inline const std::string ON_CONTENT_POP = "ON_CONTENT_POP";
        static inline const std::string ON_CONTENT_PUSH = "ON_CONTENT_PUSH";
        static inline const std::string ON_LIQUID_CONTENT_INCREASE_START = "ON_LIQUID_CONTENT_INCREASE_START";
        static inline const std::string ON_LIQUID_CONTENT_INCREASE_COMPLETE = "ON_LIQUID_CONTENT_INCREASE_COMPLETE";
        // Sends are synchronous and nest. If a listener on this key sends ON_CONTAINER_MOVE_UP,
        // all listeners of that second message have finished before the next listener of the click
        // runs. A sender should have its own state in order before it sends, because listeners may
        // read it or send again before Send returns.
        static inline const std::string ON_CONTAINER_CLICK = "ON_CONTAINER_CLICK";
        static inline const std::string ON_CONTAINER_MOVE_UP = "ON_CONTAINER_MOVE_UP";
        static inline const std::string ON_CONTAINER_MOVE_BACK = "ON_CONTAINER_MOVE_BACK";
        static inline const std::string ON_CONTAINER_TRANSFER_START = "ON_CONTAINER_TRANSFER_START";
        static inline const std::string ON_CONTAINER_TRANSFER_COMPLETE = "ON_CONTAINER_TRANSFER_COMPLETE";
        static inline const std::string ON_CONTAINER_FIX_ANIM_START = "ON_CONTAINER_FIX_ANIM_START";
        static inline const std::string ON_CONTAINER_FIX_ANIM_COMPLETE = "ON_CONTAINER_FIX_ANIM_COMPLETE";
        static inline const std::string ON_GAME_LEVEL_RESTART_TAKE_EFFECT = "ON_GAME_LEVEL_RESTART_TAKE_EFFECT";
        static inline const std::string ON_GAME_LEVEL_SKIP_TAKE_EFFECT = "ON_GAME_LEVEL_SKIP_TAKE_EFFECT";
        static inline const std::string ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN = "ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN";
        static inline const std::string ON_GAME_SORT_FINISH_ANIM_START = "ON_GAME_SORT_FINISH_ANIM_START";
        static inline const std::string ON_GAME_SORT_FINISH_ANIM_COMPLETE = "ON_GAME_SORT_FINISH_ANIM_COMPLETE";
        static inline const std::string ON_GAME_LEVEL_START = "ON_GAME_LEVEL_START";
        static inline const std::string ON_GAME_LEVEL_END = "ON_GAME_LEVEL_END";
        // The result of a solve is in the key itself: this one for no result, the next for a
        // normal one. A listener that waits for the solve to end, for example to accept input
        // again, has to register under both, or it keeps waiting in the other case.
        static inline const std::string ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT = "ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT";
        static inline const std::string ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT = "ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT";
        // The outcomes of the automatic check have separate keys. This one and
        // ON_AUTO_CHECK_NO_WAY_OUT are different cases, since pours are still left in the latter,
        // so code that handles both alike has to listen to both.
        static inline const std::string ON_AUTO_CHECK_NO_MORE_MOVE = "ON_AUTO_CHECK_NO_MORE_MOVE";
        static inline const std::string ON_AUTO_CHECK_HAVE_MOVE = "ON_AUTO_CHECK_HAVE_MOVE";
        // Pours are left but none of them leads to a sorted level (the dead-end warning's search).
        static inline const std::string ON_AUTO_CHECK_NO_WAY_OUT = "ON_AUTO_CHECK_NO_WAY_OUT";
        // START, USING and FINISHED are unrelated entries to the bus, so their order comes from
        // the senders alone. A scene object destroyed after START is skipped at FINISHED; clean-up
        // that must happen belongs to an owner that outlives the use.
        static inline const std::string ON_PROP_ADD_CONTAINER_USE_START = "ON_PROP_ADD_CONTAINER_USE_START";
        static inline const std::string ON_PROP_ADD_CONTAINER_USING = "ON_PROP_ADD_CONTAINER_USING";
        static inline const std::string ON_PROP_ADD_CONTAINER_USE_FINISHED = "ON_PROP_ADD_CONTAINER_USE_FINISHED";
        static inline const std::string ON_PROP_PRE_STEP_USE_START = "ON_PROP_PRE_STEP_USE_START";
        static inline const std::string ON_PROP_PRE_STEP_LIST_CLEARED = "ON_PROP_PRE_STEP_LIST_CLEARED";
        static inline const std::string ON_PROP_PRE_STEP_LIST_ADDED = "ON_PROP_PRE_STEP_LIST_ADDED";
        static inline const std::string ON_PROP_REMIND_USE_START = "ON_PROP_REMIND_USE_START";
        static inline const std::string ON_PROP_REMIND_USING = "ON_PROP_REMIND_USING";
        static inline const std::string ON_PROP_REMIND_USE_FINISHED = "ON_PROP_REMIND_USE_FINISHED";
        static inline const std::string ON_CHALLENGE_GAME_START = "ON_CHALLENGE_GAME_START";
        static inline const std::string ON_CHALLENGE_TROPHY_COLLECT_START = "ON_CHALLENGE_TROPHY_COLLECT_START";
        static inline const std::string ON_CHALLENGE_NEW_SEASON_START = "ON_CHALLENGE_NEW_SEASON_START";
        static inline const std::string ON_CLASSIC_GAME_START = "ON_CLASSIC_GAME_START";
        static inline const std::string ON_CLASSIC_TROPHY_COLLECT_START = "ON_CLASSIC_TROPHY_COLLECT_START";
        static inline const std::string ON_GAME_SHARED = "ON_GAME_SHARED";
        static inline const std::string ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED = "ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED";
    };
    // Keys about changed values. Payload types have to match exactly once const and references are
    // dropped: a handler taking int or const int& makes an entry of kind int. A send with a long,
    // or with no payload, then finds the entry but fails the cast and calls nobody, without an
    // error.
    struct Data {
        static inline const std::string ON_PROP_NUM_CHANGED = "ON_PROP_NUM_CHANGED";
        static inline const std::string ON_COIN_NUM_CHANGED = "ON_COIN_NUM_CHANGED";
        static inline const std::string ON_LEVEL_INCREMENT = "ON_LEVEL_INCREMENT";
        static inline const std::string ON_SOUND_SWITCH_STATE_CHANGED = "ON_SOUND_SWITCH_STATE_CHANGED";
        static inline const std::string ON_VIBRATION_SWITCH_STATE_CHANGED = "ON_VIBRATION_SWITCH_STATE_CHANGED";
        static inline const std::string ON_COLOR_MARK_SWITCH_STATE_CHANGED = "ON_COLOR_MARK_SWITCH_STATE_CHANGED";
        static inline const std::string ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED =
            "ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED";
    };
    // Keys about ads, consent and cloud messages. The bus takes no lock around its table of
    // entries, and listeners run on the thread that sends, so a callback arriving on another
    // thread has to hand its result to the thread the bus is used on before one of these is sent.
    struct Web {
        static inline const std::string ON_ADS_NOT_READY = "ON_ADS_NOT_READY";
        static inline const std::string ON_ADS_STATE_CHANGED = "ON_ADS_STATE_CHANGED";
        static inline const std::string ON_AD_GET_PAID = "ON_AD_GET_PAID";
        static inline const std::string ON_RC_FETCHED = "ON_RC_FETCHED";
        static inline const std::string ON_CONSENT_GATHERED = "ON_CONSENT_GATHERED";
        static inline const std::string ON_CLOUD_MESSAGE_TOKEN_RECEIVED = "ON_CLOUD_MESSAGE_TOKEN_RECEIVED";
        static inline const std::string ON_CLOUD_MESSAGE_MESSAGE_RECEIVED = "ON_CLOUD_MESSAGE_MESSAGE_RECEIVED";
        static inline const std::string ON_CLOUD_MESSAGE_PERMISSION_REQUESTED = "ON_CLOUD_MESSAGE_PERMISSION_REQUESTED";
    };
    // Reserved for messages used only by tests; holds none.
    struct Test {};
};
