// Sharing the game: the share sheet gets a localized subject and text naming the game, with an
// extra line from the caller (empty from the settings popup, the trophy count from the trophy
// room) and the link to the game's page in the store.
#pragma once

#include <string>

class ShareMgr {
public:
    static inline const std::string PRODUCT_NAME = "Pourlume - Puzzle";

    struct ShareContent {
        std::string subject;
        std::string text;
    };

    // Opens the share sheet with BuildShareContent's texts; nothing (logged) when the current
    // language has no share texts.
    static void ShareGame(const std::string& externalDescription);
    // TEXT_SHARE_TITLE with {0} the product name; TEXT_SHARE_CONTENT with {0} the product name,
    // {1} the extra description and {2} the store link. False when either text is missing.
    static bool BuildShareContent(const std::string& externalDescription, const std::string& storeLink,
                                  ShareContent& content);
    // The store's page address and the game's application id, both deployment settings, as one
    // link; empty when either setting is.
    static std::string StoreLink();
};
