// The ring around the tube that keys or a pad would tap: the selection outline, drawn over the
// resting tubes and under a pouring one, following the tube's body as it lifts and tilts. It is
// never a raycast target, so taps go through it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class Image;

class FocusRing : public Component {
public:
    static constexpr const char* SPRITE_KEY = "GUI/Sprite/Common/FocusRing.png";
    // The picture's nine-slice border, in its own units.
    static constexpr float SPRITE_BORDER = 60;
    // Room between the tube's body and the ring's rect, in the tube's own units.
    static constexpr float MARGIN = 18;
    // Above resting tubes (4) and their hint arrows (5), under a pouring tube (7) and the mask.
    static constexpr int SORTING_ORDER = 6;

    // Makes the ring node under `parent` (the node the tubes stand on), hidden.
    static FocusRing* Create(GameObject* parent);

    // The node to surround; absent hides the ring.
    void SetTarget(GameObject* body) { target = body; }
    GameObject* Target() const { return target.Get(); }
    void SetShown(bool value) { shown = value; }
    bool IsShown() const;

protected:
    void Update() override;

private:
    // Lays the ring over the target as it stands now.
    void Follow(GameObject& body);

    Ref<GameObject> target;
    Ref<Image> image;
    bool shown = false;
};
