// Building the claim's timeline from its children.
#include "screens/widgets/CoinClaimAnim.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Image.h"

namespace {

// Plays a staggered coin flight from one tween sequence. The first enable gathers the coin and
// glint children; every enable then kills the old sequence, puts the coins and glints back in
// their starting state and builds a new timeline, so the object can be shown again and again.
// Disabling kills the sequence. The alpha helpers change only the alpha and keep the image's
// current colour.
void SetAlpha(GameObject* node, float alpha) {
    if (Image* image = node != nullptr ? node->GetComponent<Image>() : nullptr) {
        Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}

TweenHandle FadeTo(GameObject* node, float alpha, float duration) {
    Image* image = node->GetComponent<Image>();
    return TweenMgr::To(
        Ref<Object>(image), [image] { return image->GetColor().a; },
        [image](float a) {
            Color color = image->GetColor();
            color.a = a;
            image->SetColor(color);
        },
        alpha, duration);
}

}  // namespace

// Children get their components after the root's are made, so the coins are gathered on the first
// showing rather than at creation.
void CoinClaimAnim::CollectCoins() {
    GameObject* self = GetGameObject();
    // Numbers must run from 0 without gaps: with IMG_Coin_0, IMG_Coin_1 and IMG_Coin_3 the search
    // ends at 2, and coin 3 is never animated.
    for (int n = 0;; ++n) {
        GameObject* coin = self->FindChild("IMG_Coin_" + std::to_string(n));
        if (coin == nullptr || coin->GetComponent<Image>() == nullptr) {
            break;
        }
        GameObject* glint = self->FindChild("IMG_Glint_" + std::to_string(n));
        if (glint != nullptr && glint->GetComponent<Image>() == nullptr) {
            glint = nullptr;
        }
        // The template position is kept because the flight leaves the coin at the origin; the next
        // showing starts from this copy.
        coins.push_back({coin, glint, coin->Transform().LocalPosition()});
    }
}

float CoinClaimAnim::Duration() const {
    if (coins.empty()) {
        return 0;
    }
    return static_cast<float>(coins.size() - 1) * stagger + FADE_IN_TIME + flyTime + GLINT_GROW_TIME +
           GLINT_FADE_TIME;
}

void CoinClaimAnim::OnEnable() {
    if (!collected) {
        CollectCoins();
        collected = true;
    }
    sequence.Kill();
    sequence = TweenMgr::NewSequence();
    for (std::size_t n = 0; n < coins.size(); ++n) {
        GameObject* coin = coins[n].coin.Get();
        if (coin == nullptr) {
            continue;
        }
        const float start = static_cast<float>(n) * stagger;
        coin->Transform().SetLocalPosition(coins[n].start);
        coin->Transform().SetLocalScale({1, 1, 1});
        SetAlpha(coin, 0);
        sequence.Insert(start, FadeTo(coin, 1, FADE_IN_TIME));
        sequence.Insert(start + FADE_IN_TIME, TweenMgr::LocalMove(coin, {0, 0, 0}, flyTime).SetEase(Ease::InQuad));
        sequence.Insert(start + FADE_IN_TIME, TweenMgr::Scale(coin, ARRIVAL_SCALE, flyTime).SetEase(Ease::InQuad));
        // With the default fields coin 2 starts at 0.1, takes off at 0.2 and arrives at 0.65; its
        // glint is full size at 0.77 and gone at 0.95.
        const float arrival = start + FADE_IN_TIME + flyTime;
        Ref<GameObject> arrived = coin;
        sequence.InsertCallback(arrival, [arrived] { SetAlpha(arrived.Get(), 0); });
        if (GameObject* glint = coins[n].glint.Get()) {
            // Zero scale keeps the glint unseen until its coin arrives.
            glint->Transform().SetLocalScale({0, 0, 1});
            glint->Transform().SetLocalRotation(0);
            sequence.Insert(arrival, TweenMgr::Scale(glint, 1.2f, GLINT_GROW_TIME).SetEase(Ease::OutQuad));
            sequence.Insert(arrival, TweenMgr::LocalRotate(glint, 45, GLINT_GROW_TIME + GLINT_FADE_TIME));
            sequence.Insert(arrival + GLINT_GROW_TIME,
                            TweenMgr::Scale(glint, 0.0f, GLINT_FADE_TIME).SetEase(Ease::InQuad));
        }
    }
}

void CoinClaimAnim::OnDisable() {
    sequence.Kill();
    sequence = {};
}
