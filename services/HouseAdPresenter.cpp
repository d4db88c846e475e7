// The card is its own root with its own canvas, so no screen's order or visibility touches it.
#include "services/HouseAdPresenter.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/ResMgr.h"
#include "services/Controller_HouseAd.h"

// Puts a house-ad card on screen and answers whether it did. A refusal calls none of the
// callbacks; on success they move to the card's controller, which reports from then on. ShownCard
// searches the active scene on each call, so no pointer to a destroyed card is kept.
bool HouseAdPresenter::Present(const std::string& placement, float countdownSeconds, Callbacks callbacks) {
    if (IsCardShown() || Scene::Active() == nullptr) {
        return false;
    }
    const std::shared_ptr<ObjectTemplate> card =
        ResMgr::Instance()->GetAssetCache<ObjectTemplate>(Model_HouseAd::PATH);
    GameObject* root = card != nullptr ? card->Instantiate(nullptr) : nullptr;
    // Covers both a template that did not load and one that gave no object.
    if (root == nullptr) {
        Log::Error("The house ad card cannot be shown: its template is missing");
        return false;
    }
    root->SetName(Model_HouseAd::NAME);
    root->DontDestroyOnLoad();
    Log::Info("House ad for " + placement);
    // The next feature is asked for only once the card exists, so a refused call does not request
    // one.
    root->AddComponent<Controller_HouseAd>()->Init(Model_HouseAd::Instance()->NextFeature(), countdownSeconds,
                                                   std::move(callbacks));
    return true;
}

Controller_HouseAd* HouseAdPresenter::ShownCard() {
    Scene* scene = Scene::Active();
    return scene != nullptr ? scene->FindComponent<Controller_HouseAd>() : nullptr;
}
