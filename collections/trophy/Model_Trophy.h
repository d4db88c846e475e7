// What a trophy is: its two kinds, its three states, the record of one trophy (its place among
// the trophies of its kind and its season or milestone), the star levels and the looks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "framework/Singleton.h"

class Sprite;

class Model_Trophy : public Singleton<Model_Trophy> {
public:
    enum class Type { CHALLENGE = 0, CLASSIC = 1 };
    // DISABLE: not earned (greyed); READY: earned, waiting to be collected (pulsing);
    // COLLECTED: owned (shows its stars).
    enum class State { DISABLE = 0, READY = 1, COLLECTED = 2 };

    struct TrophyInfo {
        // The trophy's position among the trophies of its kind in order of collection, from 0;
        // it sets the star level.
        int Index = 0;
        // The season index of a challenge trophy, the milestone level of a classic one.
        int Key = 0;
        bool operator==(const TrophyInfo&) const = default;
    };

    struct StarInfo {
        int Num = 0;  // 1 to MAX_STAR_NUM stars shown
        ::Color Color{};
    };

    static constexpr ::Color TROPHY_NORMAL_COLOR{1, 1, 1, 1};
    static constexpr ::Color TROPHY_DISABLE_COLOR{0.5f, 0.5f, 0.5f, 1};
    static constexpr ::Color TAG_NORMAL_COLOR{1, 1, 1, 1};
    static constexpr ::Color TAG_DISABLE_COLOR{1, 1, 1, 0};
    // Green, cyan, purple, orange: three trophies of a kind per colour.
    static inline const std::vector<std::string> STAR_COLOR_HTML_LIST = {"#2FEF39", "#09E6FB", "#B17BFF",
                                                                         "#FF8747"};
    static inline const std::map<Type, std::string> INFO_FORMAT_DICT = {
        {Type::CHALLENGE, "S{0}"},
        {Type::CLASSIC, "Lv{0}"},
    };
    static constexpr int MAX_STAR_NUM = 3;
    static constexpr float STAR_WIDTH = 24;
    static constexpr float STAR_HORIZONTOAL_SPACING = 4;

    static inline const std::string TROPHY_SPRITE_FOLDER = "GUI/Sprite/Trophy/";
    // A challenge trophy looks like the level set of its season: seasons 1-4 use the four looks,
    // and later seasons repeat them as they repeat the sets.
    static inline const std::vector<std::string> CHALLENGE_TROPHY_LOOK_LIST = {
        "TrophyChallenge", "TrophyChallengeTeal", "TrophyChallengeRose", "TrophyChallengeEmerald"};
    // A classic trophy's look by milestone: the first look up to the first level, and so on; the
    // last look serves every milestone beyond.
    struct ClassicLook {
        int upToLevel;
        std::string name;
    };
    static inline const std::vector<ClassicLook> CLASSIC_TROPHY_LOOK_LIST = {
        {100, "TrophyClassic"},
        {500, "TrophyClassicPlatinum"},
        {2000, "TrophyClassicRuby"},
        {0, "TrophyClassicCrystal"},
    };

    // The asset key of a trophy's picture: the look of its kind and key.
    static std::string TrophySpritePath(Type type, int key);
    // The picture itself, loaded once per look (absent when it cannot load).
    std::shared_ptr<Sprite> GetTrophySprite(Type type, int key);

private:
    std::map<std::string, std::shared_ptr<Sprite>> trophySpriteDict;
};
