// The start-up component of the starting scene. At creation it attaches the game's managers to
// its own object (which survives scene changes and lives for the whole run), in their fixed
// order; on its first frame it sets the frame rate, reserves room for tweens and starts the game.
#pragma once

#include <functional>
#include <map>

#include "framework/SceneSingleton.h"

class GameObject;

class GameLaunch : public SceneSingleton<GameLaunch> {
public:
    static constexpr int FRAME_RATE = 60;
    static constexpr int TWEEN_CAPACITY = 200;
    static constexpr int SEQUENCE_CAPACITY = 125;

    // A command-line shortcut, taken once the starting scene exists and before the first frame:
    // the services start and the game configuration is built as at the end of loading, then
    // `open` opens a screen in place of the splash and loading, and the first frame does not
    // start the flow.
    static void StartWithShortcut(const std::function<void()>& open);

    // The managers of the layers above this one (outside services, ads) take their fixed places in
    // the start-up order through these slots; the app fills them before the starting scene is
    // built. An empty slot is skipped.
    enum class ManagerSlot { SERVICES, GAME_METRICS, ATTRIBUTION, AD };
    using Attach = std::function<void(GameObject&)>;
    static void SetManager(ManagerSlot slot, Attach attach);

protected:
    void Awake() override;
    void Start() override;

private:
    static std::map<ManagerSlot, Attach>& ManagerSlots();

    static inline bool flowStarted = false;
};
