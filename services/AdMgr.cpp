// The units live in Model_Ad, a model of the whole run; a manager made anew (a new scene) starts
// from an empty model, and a destroyed one leaves no unit registered with the service.
#include "services/AdMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "services/Base_AdCtrl.h"
#include "services/MediatedCommonCtrl.h"

namespace {

// Takes ad units from creation to reward through state kept in Model_Ad. Start builds the units
// and starts the mediation service, whose answer leads to RequestAds and fills the request queue.
// Update drains that queue and the callback queue, one entry of each per frame. ShowAd stores a
// finish task, the ad state message is matched against it, and the task's action then waits in the
// callback queue.
Model_Ad::AdPlatform PlatformOf(const Base_AdCtrl& ctrl) {
    return ctrl.AdBaseInfo() ? ctrl.AdBaseInfo()->Platform : Model_Ad::AdPlatform::NONE;
}

}  // namespace

void AdMgr::Awake() {
    SceneSingleton::Awake();
    // A duplicate stops here with isManager still false, so it never registers on the bus and its
    // OnDestroy returns before touching the shared model.
    if (!IsAlive()) {
        return;
    }
    isManager = true;
    MsgMgr::Instance()->Register(Model_Message::Web::ON_ADS_STATE_CHANGED, this,
                                 &AdMgr::HandleOnAdStateChanged);
}

void AdMgr::OnDestroy() {
    if (!isManager) {
        return;
    }
    if (MsgMgr* bus = MsgMgr::HasInstance() ? MsgMgr::Instance() : nullptr) {
        bus->Remove(Model_Message::Web::ON_ADS_STATE_CHANGED, this, &AdMgr::HandleOnAdStateChanged);
    }
    ClearAdCtrls();
}

void AdMgr::Start() {
    BuildAdCtrls();
    InitAdPlatform();
}

void AdMgr::BuildAdCtrls() {
    // Start may find units left in the model, so they are unregistered and dropped before new ones
    // are added.
    ClearAdCtrls();
    Model_Ad* model = Model_Ad::Instance();
    const Model_RemoteConfig::Datas& config = DataMgr::Instance()->RemoteConfigDataCache();
    for (const Model_Ad::AdConfig& entry : Model_Ad::AD_CONFIGS) {
        const std::string unitId = config.GetDataFromName<std::string>(entry.remoteConfigKey);
        Model_Ad::AdCtrlGroup& group = model->adCtrlDict[entry.type];
        group.AdType = entry.type;
        std::shared_ptr<Base_AdCtrl> ctrl = entry.adCtrlType();
        ctrl->InitBaseInfo(Model_Ad::AdBaseInfo(entry.platform, entry.type, unitId));
        if (!ctrl->IsAdBaseInfoValid()) {
            Log::Info("No unit id under " + entry.remoteConfigKey + "; that rewarded unit stays off");
        }
        // Kept even without an id, so that the group's order stays that of the configuration.
        group.AdCtrls.push_back(std::move(ctrl));
    }
}

void AdMgr::ClearAdCtrls() {
    Model_Ad* model = Model_Ad::Instance();
    for (auto& [type, group] : model->adCtrlDict) {
        for (const std::shared_ptr<Base_AdCtrl>& ctrl : group.AdCtrls) {
            // Must come before the clears below, which drop the model's references to the units.
            ctrl->Remove();
        }
    }
    model->adCtrlDict.clear();
    model->adRequestQueue.clear();
    model->adCallBackQueue.clear();
    model->finishTask.reset();
}

void AdMgr::InitAdPlatform() {
    MediatedCommonCtrl::Init([] {
        // The answer may come after this manager is gone.
        if (AdMgr::HasInstance()) {
            AdMgr::Instance()->RequestAds(Model_Ad::AdPlatform::MEDIATION);
        }
    });
}

void AdMgr::RequestAds(Model_Ad::AdPlatform platform) {
    Model_Ad* model = Model_Ad::Instance();
    for (auto& [type, group] : model->adCtrlDict) {
        if (type != Model_Ad::AdType::REWARDED) {
            group.AdCtrls.clear();
            continue;
        }
        for (const std::shared_ptr<Base_AdCtrl>& ctrl : group.AdCtrls) {
            if (PlatformOf(*ctrl) != platform) {
                continue;
            }
            ctrl->InitAdType();
            model->adRequestQueue.push_back(ctrl);
        }
    }
}

// A count of 1 waits 2 seconds, 3 waits 8, and 6 or more waits 64. The lower clamp makes a count
// of 0 wait 2 seconds as well.
float AdMgr::RetryWaitSeconds(int retryTimes) {
    return static_cast<float>(1 << std::clamp(retryTimes, 1, 6));
}

void AdMgr::ReloadAdCtrls() {
    Model_Ad* model = Model_Ad::Instance();
    for (auto& [type, group] : model->adCtrlDict) {
        for (const std::shared_ptr<Base_AdCtrl>& ctrl : group.AdCtrls) {
            if (!ctrl->IsLoadFailed) {
                continue;
            }
            // RetryDelay counts up towards the wait on unscaled time, so a changed time scale does
            // not stretch it. The unit is queued on the first pass that finds the wait reached,
            // not in the pass that adds the last bit.
            if (ctrl->RetryDelay < RetryWaitSeconds(ctrl->RetryTimes)) {
                ctrl->RetryDelay += Time::unscaledDeltaTime();
                continue;
            }
            // Cleared before queueing; otherwise the unit would start a new wait, and could be
            // queued twice, while still in line for its load.
            ctrl->IsLoadFailed = false;
            // Raised when the retry is queued, so the next wait is longer: 2 seconds at a count of
            // 1, then 4 at 2.
            ++ctrl->RetryTimes;
            ctrl->RetryDelay = 0;
            model->adRequestQueue.push_back(ctrl);
        }
    }
}

void AdMgr::Update() {
    // Runs first so that a unit whose wait has just ended can load in this same frame if the queue
    // was empty.
    ReloadAdCtrls();
    Model_Ad* model = Model_Ad::Instance();
    if (!model->adRequestQueue.empty()) {
        // Taken out of the queue before the call, so the unit stays alive and the entry stays
        // valid even if Request changes the queue. The callback below is handled the same way.
        const std::shared_ptr<Base_AdCtrl> ctrl = std::move(model->adRequestQueue.front());
        model->adRequestQueue.pop_front();
        ctrl->Request();
    }
    if (!model->adCallBackQueue.empty()) {
        const std::function<void()> action = std::move(model->adCallBackQueue.front());
        model->adCallBackQueue.pop_front();
        if (action) {
            action();
        }
    }
}

void AdMgr::ShowAd(Model_Ad::AdType adType, const std::string& placement,
                   std::function<void()> onAdShowFinished) {
    Model_Ad* model = Model_Ad::Instance();
    const auto group = model->adCtrlDict.find(adType);
    std::shared_ptr<Base_AdCtrl> ready;
    if (group == model->adCtrlDict.end() || !group->second.TryGetReadyAd(ready)) {
        // For other types the call ends silently; only a rewarded request is announced as not
        // ready.
        if (adType == Model_Ad::AdType::REWARDED) {
            Log::Info("No rewarded ad is ready for " + placement);
            MsgMgr::Instance()->Send(Model_Message::Web::ON_ADS_NOT_READY);
        }
        return;
    }
    if (onAdShowFinished) {
        // Stored before Show, so that an event sent while Show is still running already finds the
        // task.
        model->finishTask =
            Model_Ad::AdFinishTask{std::move(onAdShowFinished), adType, Model_Ad::AdEvent::EARN};
    }
    ready->Show(placement);
    group->second.ChangeIndex();
}

bool AdMgr::IsAdLoaded(Model_Ad::AdType adType) const {
    Model_Ad* model = Model_Ad::Instance();
    const auto group = model->adCtrlDict.find(adType);
    std::shared_ptr<Base_AdCtrl> ready;
    return group != model->adCtrlDict.end() && group->second.TryGetReadyAd(ready);
}

void AdMgr::HandleOnAdStateChanged(const Model_Ad::AdEventInfo& info) {
    CheckAndInvokeFinishTask(info);
}

void AdMgr::CheckAndInvokeFinishTask(const Model_Ad::AdEventInfo& info) {
    std::optional<Model_Ad::AdFinishTask>& task = Model_Ad::Instance()->finishTask;
    if (!task) {
        return;
    }
    // An event without base info counts as NONE and so cannot complete a rewarded task.
    const Model_Ad::AdType type = info.AdBaseInfo ? info.AdBaseInfo->Type : Model_Ad::AdType::NONE;
    if (type != task->adType || info.AdEvent != task->adEvent) {
        return;
    }
    // The action is moved to the queue and the task cleared together, so a second matching event
    // finds no task and the action is queued once.
    Model_Ad::Instance()->adCallBackQueue.push_back(std::move(task->action));
    task.reset();
}
