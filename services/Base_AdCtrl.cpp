// The events every unit reports, whatever serves it.
#include "services/Base_AdCtrl.h"

#include <chrono>

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Turns what happens to an ad unit into bus messages. Each handler first updates the load state
// where the event changes it, then reports through SendAdStateChanged, which adds the unit's info;
// payments go out as a message of their own. The handlers take placement, network and request time
// from the fields, so those must be set before a handler is called.
void Base_AdCtrl::InitBaseInfo(const Model_Ad::AdBaseInfo& info) {
    if (info.SlotId.empty() || info.Platform == Model_Ad::AdPlatform::NONE) {
        // A rejected info also drops the one held before, after which AdType answers NONE.
        adBaseInfo.reset();
        return;
    }
    adBaseInfo = info;
}

std::string Base_AdCtrl::GetLoadTimeStr(CustomDateTime::DateTime start) {
    const auto elapsed = CustomDateTime::GetSubTimeSpan(start, CustomDateTime::CurrentTime());
    // Any started second counts: 200 ms gives "1", 2.1 s gives "3", exactly 2 s gives "2".
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(elapsed).count());
}

void Base_AdCtrl::SendAdStateChanged(Model_Ad::AdEvent event, Model_Ad::AdResult result,
                                     const std::string& eventPlacement,
                                     const std::string& eventNetwork) const {
    Model_Ad::AdEventInfo info;
    // May be absent, so listeners have to test it before reading the unit's type or id.
    info.AdBaseInfo = adBaseInfo;
    info.IsReplaced = IsReplaced;
    info.Placement = eventPlacement;
    info.Network = eventNetwork;
    info.AdEvent = event;
    info.AdResult = result;
    MsgMgr::Instance()->Send(Model_Message::Web::ON_ADS_STATE_CHANGED, info);
}

void Base_AdCtrl::HandleOnAdLoaded() {
    RetryTimes = 0;
    // For load events the placement field carries the load time in seconds, not a placement.
    SendAdStateChanged(Model_Ad::AdEvent::LOAD, Model_Ad::AdResult::SUCCESS, GetLoadTimeStr(requestTime),
                       network);
}

void Base_AdCtrl::HandleOnAdFailedToLoad() {
    Revenue = 0;
    IsLoadFailed = true;
    // "none" goes into the message only; the `network` field keeps what was last reported.
    SendAdStateChanged(Model_Ad::AdEvent::LOAD, Model_Ad::AdResult::FAIL, GetLoadTimeStr(requestTime),
                       "none");
}

void Base_AdCtrl::HandleOnAdShow() {
    SendAdStateChanged(Model_Ad::AdEvent::SHOW, Model_Ad::AdResult::SUCCESS, placement, network);
}

void Base_AdCtrl::HandleOnAdFailedToShow() {
    SendAdStateChanged(Model_Ad::AdEvent::SHOW, Model_Ad::AdResult::FAIL, placement, network);
}

void Base_AdCtrl::HandleOnAdClicked() {
    SendAdStateChanged(Model_Ad::AdEvent::CLICK, Model_Ad::AdResult::SUCCESS, placement, network);
}

void Base_AdCtrl::HandleOnAdOpened() {
    SendAdStateChanged(Model_Ad::AdEvent::OPEN, Model_Ad::AdResult::SUCCESS, placement, network);
}

void Base_AdCtrl::HandleOnAdClosed() {
    SendAdStateChanged(Model_Ad::AdEvent::CLOSED, Model_Ad::AdResult::SUCCESS, placement, network);
}

void Base_AdCtrl::HandleOnUserEarnedReward() {
    SendAdStateChanged(Model_Ad::AdEvent::EARN, Model_Ad::AdResult::SUCCESS, placement, network);
}

void Base_AdCtrl::HandleOnAdGetPaid(const Model_Ad::AdValue& value) {
    Model_Ad::AdPaidInfo info;
    info.AdValue = value;
    info.AdBaseInfo = adBaseInfo;
    info.Placement = placement;
    info.Network = network;
    MsgMgr::Instance()->Send(Model_Message::Web::ON_AD_GET_PAID, info);
}
