// The phone's share sheet as the game uses it: a subject and a text handed to whatever the player
// chooses to share with. What the sheet looks like is the platform's business.
#pragma once

#include <string>

class IShareService {
public:
    virtual ~IShareService() = default;

    virtual void Share(const std::string& subject, const std::string& text) = 0;
};
