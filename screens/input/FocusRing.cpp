// Placing the focus ring over its tube.
#include "screens/input/FocusRing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Angles.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Model_UI.h"
#include "framework/ResMgr.h"

// Builds an outline image on its own canvas and lays it over a target node every frame. Callers
// set only a target and a wish to be shown; Update combines these with the target's real state,
// and Follow copies its position, tilt and scale.
FocusRing* FocusRing::Create(GameObject* parent) {
    GameObject* node = GameObject::Create("FocusRing", parent);
    auto* canvas = node->AddComponent<Canvas>();
    canvas->SetSortingLayerName(Model_UI::SORTING_LAYER_NAME);
    canvas->SetSortingOrder(SORTING_ORDER);
    auto* picture = node->AddComponent<Image>();
    picture->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(SPRITE_KEY));
    picture->SetType(Image::Type::SLICED);
    picture->SetBorder({SPRITE_BORDER, SPRITE_BORDER, SPRITE_BORDER, SPRITE_BORDER});
    picture->SetRaycastTarget(false);
    picture->SetEnabled(false);
    auto* ring = node->AddComponent<FocusRing>();
    ring->image = picture;
    return ring;
}

bool FocusRing::IsShown() const {
    const Image* picture = image.Get();
    return picture != nullptr && picture->Enabled() && GetGameObject()->ActiveInHierarchy();
}

void FocusRing::Update() {
    GameObject* body = target.Get();
    // The wish alone is not enough: a destroyed or inactive body hides the ring, and it comes back
    // by itself once the body is active again.
    const bool visible = shown && body != nullptr && body->ActiveInHierarchy();
    if (visible) {
        Follow(*body);
    }
    if (Image* picture = image.Get()) {
        picture->SetEnabled(visible);
    }
}

void FocusRing::Follow(GameObject& body) {
    GameObject* parent = GetGameObject()->GetParent();
    if (parent == nullptr) {
        return;
    }
    const RectTransform& rect = body.Transform();
    // Going through world space takes in the scale and tilt of every node between the body and the
    // ring's parent.
    const Matrix2D toParent = parent->Transform().LocalToWorld().Inverse() * rect.LocalToWorld();
    const Vector2 across = toParent.ApplyVector({1, 0});
    // The ring is scaled as the tube is, so that its corners and margin shrink with small tubes.
    const float scale = across.Length();
    if (scale <= 0) {
        return;
    }
    // This is the middle of the rect, wherever the body's pivot lies; it fits the ring's own
    // centred pivot.
    const Vector2 centre = rect.LocalToWorld().Apply(rect.RectMin() + rect.RectSize() / 2.0f);
    RectTransform& own = GetGameObject()->Transform();
    own.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own.SetPivot({0.5f, 0.5f});
    own.SetLocalScale({scale, scale, 1});
    own.SetLocalRotation(RadiansToDegrees(std::atan2(across.y, across.x)));
    // The size is in the tube's units and is scaled afterwards. A body 100 wide becomes 100 + 2 *
    // 18 = 136, and at scale 0.5 the ring spans 68.
    own.SetSizeDelta({rect.RectSize().x + 2 * MARGIN, rect.RectSize().y + 2 * MARGIN});
    own.SetWorldPosition(centre);
}
