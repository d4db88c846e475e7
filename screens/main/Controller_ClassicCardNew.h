// The classic card: the progress towards the next classic trophy; always enabled, a tap asks
// for the classic mode.
#pragma once

#include <functional>

#include "collections/trophy/Model_Trophy.h"
#include "screens/main/Controller_GameModeCardNew.h"

class Controller_ClassicCardNew : public Controller_GameModeCardNew {
public:
    struct Data {
        int CurrentLevel = 1;
        // Index: classic trophies owned, less one when the next milestone is owned already;
        // Key: the level of the next classic trophy.
        Model_Trophy::TrophyInfo TrophyInfo;
    };

    void SetData(const Data& data);
    // As SetData; `onComplete` is not called.
    void RefreshData(const Data& data, std::function<void()> onComplete);
    void SetButtonState();

    const Data& GetData() const { return data; }

private:
    void SetDataDirect(const Data& newData);

    Data data;
};
