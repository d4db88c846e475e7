// The store app opened on a game's page, as the game asks for it: the game's application id and
// the package of the store app that should show it.
#pragma once

#include <string>

class IStorePageService {
public:
    virtual ~IStorePageService() = default;

    virtual void JumpMarketShop(const std::string& appPackage, const std::string& marketPackage) = 0;
};
