// A play area for one chosen level, opened by --level: the level's tubes with the real rules on
// the play background, the level number, and restart, undo, hint and extra-tube buttons that
// ask the rules directly (no prices). A won level goes on to the next one at once.
#pragma once

#include <unordered_set>

#include "app/CommandLine.h"
#include "engine/core/Component.h"

class BaseSortMgr;
class Button;
class GameObject;
class Text;

class LevelPlayHost : public Component {
public:
    static inline const char* TEMPLATE_PATH = "GameElement/Prefab/LevelPlayArea";

    // Sets mode, season and level in the data store, builds the play area under "CanvasExpand"
    // (at the root when there is none) and starts the level. Absent when the template is missing.
    static LevelPlayHost* Open(const CommandLine::LevelChoice& choice);

    BaseSortMgr* SortMgr() const { return sortMgr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleOnLevelStart();
    void HandleOnSortFinishAnimComplete();
    void HandleOnTransferStart(GameObject* container);
    void HandleOnTransferComplete(GameObject* container);
    void HandleOnAddContainerUsing();
    void HandleOnAddContainerUseFinished();
    void RefreshButtons();
    Button* ButtonAt(const char* path) const;

    BaseSortMgr* sortMgr = nullptr;
    Text* levelText = nullptr;
    // Props wait while anything pours, as on the play screen.
    std::unordered_set<GameObject*> transferringContainers;
    bool isAddContainerUsed = false;
};
