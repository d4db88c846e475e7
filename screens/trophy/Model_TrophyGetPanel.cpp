// The trophy areas' places.
#include "screens/trophy/Model_TrophyGetPanel.h"

// Spreads the areas evenly around the centre height: of three, index 0 lands at y -190, index 1 at
// 110 and index 2 at 410.
Vector3 Model_TrophyGetPanel::GetTrophyAreaLocalPosition(int index, int count) {
    const float offset = static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f;
    return {0, offset * TROPHY_AREA_VERTICAL_OFFSET + TROPHY_AREA_VERTICAL_CENTER, 0};
}
