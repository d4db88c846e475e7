// What each guided level teaches: the instruction lines at the top and the bottom, in the order
// they appear, and whether the hand shows the taps. Guide levels without an entry show nothing.
#pragma once

#include <map>
#include <vector>

#include "framework/LocalizationData.h"

class Model_GuidePlayPanel {
public:
    struct GuideInfo {
        std::vector<LocalizationData::ContentType> topGuideContentTypeList;
        std::vector<LocalizationData::ContentType> bottomGuideContentTypeList;
        bool isContainerClickGuideNeeded = false;
    };

    static inline const std::map<int, GuideInfo> GuideInfoDict = {
        {1,
         {{LocalizationData::ContentType::TIP_GUIDE_WELCOME},
          {LocalizationData::ContentType::TIP_GUIDE_PLAY_WAY_1, LocalizationData::ContentType::TIP_GUIDE_PLAY_WAY_2},
          true}},
        {2, {{}, {LocalizationData::ContentType::TIP_GUIDE_PLAY_WAY_3}, false}},
    };
};
