// The desktop game's store page: the store's web page for the game, opened in the browser with
// SDL_OpenURL. The store app's package only matters on a phone. Headless runs open nothing and
// log the link instead.
#pragma once

#include <string>

#include "platform/storepage/IStorePageService.h"

class LocalStorePageService final : public IStorePageService {
public:
    // `pageAddress`: the store's page address from the deployment settings.
    explicit LocalStorePageService(std::string pageAddress) : pageAddress(std::move(pageAddress)) {}

    void JumpMarketShop(const std::string& appPackage, const std::string& marketPackage) override;

private:
    std::string pageAddress;
};
