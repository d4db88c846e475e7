// Which manager fills each start-up slot of the outside services, and what starts them at the
// beginning of a run.
#include "services/ServicesCatalog.h"

#include "engine/core/GameObject.h"
#include "game/Game.h"
#include "game/GameLaunch.h"
#include "services/AttributionMgr.h"
#include "services/GameMetricsMgr.h"
#include "services/ServicesMgr.h"

void ServicesCatalog::Register() {
    // Analytics, remote configuration and push messages, started by the game's first step.
    GameLaunch::SetManager(GameLaunch::ManagerSlot::SERVICES,
                           [](GameObject& self) { self.AddComponent<ServicesMgr>(); });
    GameLaunch::SetManager(GameLaunch::ManagerSlot::GAME_METRICS,
                           [](GameObject& self) { self.AddComponent<GameMetricsMgr>(); });
    GameLaunch::SetManager(GameLaunch::ManagerSlot::ATTRIBUTION,
                           [](GameObject& self) { self.AddComponent<AttributionMgr>(); });
    Game::SetServicesStart([] { ServicesMgr::Instance()->Init(); });
}
