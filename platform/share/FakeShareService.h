// A share sheet for tests: it keeps every share in order, so a test reads what the player would
// have seen.
#pragma once

#include <string>
#include <vector>

#include "platform/share/IShareService.h"

class FakeShareService final : public IShareService {
public:
    struct Shared {
        std::string subject;
        std::string text;
    };

    void Share(const std::string& subject, const std::string& text) override {
        shares.push_back({subject, text});
    }

    const std::vector<Shared>& Shares() const { return shares; }

private:
    std::vector<Shared> shares;
};
