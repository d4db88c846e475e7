// A store page for tests: it keeps every request in order and opens nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/storepage/IStorePageService.h"

class FakeStorePageService final : public IStorePageService {
public:
    struct Jump {
        std::string appPackage;
        std::string marketPackage;
    };

    void JumpMarketShop(const std::string& appPackage, const std::string& marketPackage) override {
        jumps.push_back({appPackage, marketPackage});
    }

    const std::vector<Jump>& Jumps() const { return jumps; }

private:
    std::vector<Jump> jumps;
};
