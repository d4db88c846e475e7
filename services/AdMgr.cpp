// No ad is ready yet.
#include "services/AdMgr.h"

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

void AdMgr::ShowAd(Model_Ad::AdType adType, const std::string& placement, std::function<void()>) {
    if (adType != Model_Ad::AdType::REWARDED) {
        return;
    }
    Log::Info("No rewarded ad is ready for " + placement);
    MsgMgr::Instance()->Send(Model_Message::Web::ON_ADS_NOT_READY);
}

bool AdMgr::IsAdLoaded(Model_Ad::AdType) const { return false; }
