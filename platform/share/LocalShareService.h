// The desktop game's share sheet: the text goes to the clipboard, ready to paste wherever the
// player shares it. Headless runs have no clipboard and only log what they would have copied.
#pragma once

#include "platform/share/IShareService.h"

class LocalShareService final : public IShareService {
public:
    void Share(const std::string& subject, const std::string& text) override;
};
