// Which manager fills each start-up slot of the outside services.
#include "services/ServicesCatalog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/GameLaunch.h"
#include "platform/ads/AdMediationService.h"
#include "services/AdMgr.h"
#include "services/HouseAdPresenter.h"

void ServicesCatalog::Register() {
    // Rewarded ads; the deployment settings decide which mediation service serves them, and a
    // local one draws its house ads with the game's own card.
    AdMediationService::SetHouseAdPresenter(std::make_shared<HouseAdPresenter>());
    GameLaunch::SetManager(GameLaunch::ManagerSlot::AD, [](GameObject& self) { self.AddComponent<AdMgr>(); });
}
