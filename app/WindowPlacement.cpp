// Reading, checking and saving the window's record.
#include "app/WindowPlacement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/PlainPrefsMgr.h"

namespace {

// Length shared by two spans on one axis, or 0 when they are apart, where the subtraction would go
// negative. A window at x = 1900, 500 wide, against a display from 0 to 1920 gives min(2400, 1920)
// - max(1900, 0) = 20.
int Overlap(int start, int length, int otherStart, int otherLength) {
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

}  // namespace

WindowPlacement::Placement WindowPlacement::Load(int defaultWidth, int defaultHeight,
                                                 const std::vector<SDL_Rect>& displays) {
    return FromRecord(PlainPrefsMgr::LoadData<Record>(RECORD_NAME), defaultWidth, defaultHeight, displays);
}

WindowPlacement::Placement WindowPlacement::FromRecord(const Record& record, int defaultWidth,
                                                       int defaultHeight,
                                                       const std::vector<SDL_Rect>& displays) {
    const Placement fallback{defaultWidth, defaultHeight, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    if (!record.saved) {
        return fallback;
    }
    const auto sizeOk = [](int value) { return value >= MIN_SIZE && value <= MAX_SIZE; };
    const auto placeOk = [](int value) { return value >= -MAX_COORDINATE && value <= MAX_COORDINATE; };
    // The range check comes before IsReachable adds coordinates and sizes: within these limits a
    // sum stays at or below 65536 + 16384 = 81920, far from int overflow. One bad value discards
    // the whole record, not just that field.
    if (!sizeOk(record.width) || !sizeOk(record.height) || !placeOk(record.x) || !placeOk(record.y)) {
        Log::Warning("The stored window " + std::to_string(record.width) + "x" +
                     std::to_string(record.height) + " at " + std::to_string(record.x) + "," +
                     std::to_string(record.y) + " cannot be a window; it opens at the default size");
        return fallback;
    }
    Placement placement{record.width, record.height, record.x, record.y};
    // Without display bounds (no video) nothing can be checked; the window manager places it.
    if (!displays.empty() && !IsReachable(placement, displays)) {
        Log::Info("The stored window place is off every display; it opens in the middle");
        // Only the position is replaced; the stored size has passed its check and is kept.
        placement.x = SDL_WINDOWPOS_CENTERED;
        placement.y = SDL_WINDOWPOS_CENTERED;
    }
    return placement;
}

bool WindowPlacement::IsReachable(const Placement& placement, const std::vector<SDL_Rect>& displays) {
    // An empty list yields false, which is why FromRecord tests for it first. Displays are judged
    // one at a time, so 50 units on each of two neighbours do not add up to the 96 needed. The top
    // strip must fit whole: y = -1 on a display starting at 0 leaves 31 of 32 and fails.
    return std::any_of(displays.begin(), displays.end(), [&placement](const SDL_Rect& display) {
        const int across = Overlap(placement.x, placement.width, display.x, display.w);
        const int down = Overlap(placement.y, REACHABLE_HEIGHT, display.y, display.h);
        // The min lets a window narrower than REACHABLE_WIDTH pass when its full width is on the
        // display.
        return across >= std::min(REACHABLE_WIDTH, placement.width) && down >= REACHABLE_HEIGHT;
    });
}

void WindowPlacement::Save(SDL_Window* window) {
    if (window == nullptr) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
        return;
    }
    Record record;
    // FromRecord ignores a record without this flag, whatever its other values.
    record.saved = true;
    SDL_GetWindowSize(window, &record.width, &record.height);
    SDL_GetWindowPosition(window, &record.x, &record.y);
    SaveRecord(record);
}

void WindowPlacement::SaveRecord(const Record& record) {
    PlainPrefsMgr::SaveData(record, RECORD_NAME);
}

std::vector<SDL_Rect> WindowPlacement::DisplayBounds() {
    std::vector<SDL_Rect> bounds;
    const int count = SDL_GetNumVideoDisplays();
    // SDL reports failure as a negative count, so the loop is skipped and the list stays empty. A
    // display whose bounds cannot be read is left out.
    for (int i = 0; i < count; ++i) {
        SDL_Rect rect{};
        if (SDL_GetDisplayBounds(i, &rect) == 0) {
            bounds.push_back(rect);
        }
    }
    return bounds;
}
