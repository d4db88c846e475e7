// Which manager fills each start-up slot of the outside services, and what starts them at the
// beginning of a run.
#include "services/ServicesCatalog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/Game.h"
#include "game/GameLaunch.h"
#include "platform/ads/AdMediationService.h"
#include "services/AdMgr.h"
#include "services/AttributionMgr.h"
#include "services/GameMetricsMgr.h"
#include "services/HouseAdPresenter.h"
#include "services/ServicesMgr.h"

void ServicesCatalog::Register() {
    // Rewarded ads; the deployment settings decide which mediation service serves them, and a
    // local one draws its house ads with the game's own card.
    AdMediationService::SetHouseAdPresenter(std::make_shared<HouseAdPresenter>());
    GameLaunch::SetManager(GameLaunch::ManagerSlot::AD, [](GameObject& self) { self.AddComponent<AdMgr>(); });
    // Analytics, remote configuration and push messages, started by the game's first step.
    GameLaunch::SetManager(GameLaunch::ManagerSlot::SERVICES,
                           [](GameObject& self) { self.AddComponent<ServicesMgr>(); });
    GameLaunch::SetManager(GameLaunch::ManagerSlot::GAME_METRICS,
                           [](GameObject& self) { self.AddComponent<GameMetricsMgr>(); });
    GameLaunch::SetManager(GameLaunch::ManagerSlot::ATTRIBUTION,
                           [](GameObject& self) { self.AddComponent<AttributionMgr>(); });
    Game::SetServicesStart([] { ServicesMgr::Instance()->Init(); });
}
