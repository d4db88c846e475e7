// The challenge card: the season's progress (or its completion), the time left, and the button
// it is — the challenge while the season runs, the next season once it is over; between winning
// the season's last level and the season's end it waits, disabled.
#pragma once

#include <functional>

#include "collections/trophy/Model_Trophy.h"
#include "screens/main/Controller_GameModeCardNew.h"

class Controller_ChallengeCardNew : public Controller_GameModeCardNew {
public:
    struct Data {
        // Index: challenge trophies owned, less this season's if owned; Key: the season index.
        Model_Trophy::TrophyInfo TrophyInfo;
        // Season end minus now; zero or less once the season is over.
        CustomDateTime::TimeSpan SeasonLeftTime{};
        int CurrentLevel = 1;
        int TrophyLevel = 100;
        bool IsLevelAllClear = false;
        bool IsTrophyCollected = false;
    };

    void SetData(const Data& data);
    // As SetData; `onComplete` is not called.
    void RefreshData(const Data& data, std::function<void()> onComplete);
    void SetProgressAllClear();
    void SetButtonState(bool isSeasonEnd, bool isLevelAllClear);

    const Data& GetData() const { return data; }

private:
    void SetDataDirect(const Data& newData);

    Data data;
};
