// Opening the store page in the browser; every outcome is logged.
#include "platform/storepage/LocalStorePageService.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "platform/storepage/StorePageLink.h"

// Builds the game's store link, stops early when there is none or when nothing can be shown, and
// otherwise hands it to SDL_OpenURL; `marketPackage` ends up only in the success log.
void LocalStorePageService::JumpMarketShop(const std::string& appPackage, const std::string& marketPackage) {
    const std::string link = StorePageLink::DetailsLink(pageAddress, appPackage);
    if (link.empty()) {
        Log::Warning(
            "Store page not opened: the deployment settings give no store page address or application id");
        return;
    }
    const Engine* engine = Engine::Instance();
    if (engine == nullptr || engine->IsHeadless()) {
        Log::Info("Store page not opened in a headless run: " + link);
        return;
    }
    // SDL_OpenURL returns 0 on success, so any other value is a failure explained by SDL_GetError.
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Warning("Store page " + link + " did not open: " + SDL_GetError());
        return;
    }
    Log::Info("Store page opened: " + link + " (on a phone in " + marketPackage + ")");
}
