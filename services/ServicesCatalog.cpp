// Which manager fills each start-up slot of the outside services.
#include "services/ServicesCatalog.h"

#include "game/GameLaunch.h"

void ServicesCatalog::Register() {
    // Each outside service's manager takes its slot here, for example:
    //   GameLaunch::SetManager(GameLaunch::ManagerSlot::AD, [](GameObject& self) { self.AddComponent<AdMgr>(); });
}
