// The window's size and place between runs, in a record of its own in the plain store (no player
// record changes). A record that was never saved opens the default size, centred; one whose
// values cannot be a window's is logged and opens the default; a place off every display is
// brought back to the middle of the first one.
#pragma once

#include <SDL.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/RecordField.h"

class WindowPlacement {
public:
    struct Record {
        // False until the first save: nothing stored is not damage.
        bool saved = false;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("saved", &Record::saved), Field("width", &Record::width),
                                   Field("height", &Record::height), Field("x", &Record::x),
                                   Field("y", &Record::y));
        }
    };
    static constexpr const char* RECORD_NAME = "GameWindow";
    // Window sizes a record may hold, in screen coordinates.
    static constexpr int MIN_SIZE = 200;
    static constexpr int MAX_SIZE = 16384;
    // A desktop coordinate further out than this is damage, whatever the displays.
    static constexpr int MAX_COORDINATE = 65536;
    // How much of the window's top edge must lie on a display for it to be grabbed and moved.
    static constexpr int REACHABLE_WIDTH = 96;
    static constexpr int REACHABLE_HEIGHT = 32;

    struct Placement {
        int width = 0;
        int height = 0;
        // SDL_WINDOWPOS_CENTERED for "the middle of the first display".
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        bool operator==(const Placement&) const = default;
    };

    // What the stored record opens, checked against the displays' bounds.
    static Placement Load(int defaultWidth, int defaultHeight, const std::vector<SDL_Rect>& displays);
    // The record's values as a window, or the default with a log line when they cannot be one.
    static Placement FromRecord(const Record& record, int defaultWidth, int defaultHeight,
                                const std::vector<SDL_Rect>& displays);
    // Stores where the window is now; a maximized, full-screen or minimized window keeps the
    // record of its normal size.
    static void Save(SDL_Window* window);
    static void SaveRecord(const Record& record);
    // The bounds of every display SDL knows; empty without a video subsystem.
    static std::vector<SDL_Rect> DisplayBounds();
    // Whether enough of the window's top edge lies on one of the displays to grab it.
    static bool IsReachable(const Placement& placement, const std::vector<SDL_Rect>& displays);
};
