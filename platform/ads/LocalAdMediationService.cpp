// Loads count down on game time, so a headless run on the fixed clock answers on the same frame
// every time. The card's own callbacks come from the game's frame; the service hands each on to
// the listeners through the main-thread queue like any outside answer.
#include "platform/ads/LocalAdMediationService.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "platform/DeploymentSettings.h"

namespace {

// A number setting within [low, high]; `fallback` (logged by key) when present but unreadable.
double NumberSetting(const std::map<std::string, std::string>& table, const std::string& key, double low,
                     double high, double fallback) {
    // A missing key keeps the fallback without a log line. Only a value that is present but
    // unusable earns a warning.
    const auto found = table.find(key);
    if (found == table.end()) {
        return fallback;
    }
    const std::string& text = found->second;
    double value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses trailing
    // text: "2.5" reads as 2.5, while "2.5s" gives the fallback. It also reads "nan" and "inf".
    // NaN is neither below low nor above high, so the range test alone would let it through, hence
    // isfinite.
    if (problem != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low ||
        value > high) {
        Log::Warning("Deployment setting " + LocalAdMediationService::SETTINGS_TABLE + "." + key +
                     " is not a number from " + std::to_string(low) + " to " + std::to_string(high) +
                     "; the default is used");
        return fallback;
    }
    return value;
}

// The match is exact and case-sensitive: "True" or "1" is logged and gives the fallback.
bool FlagSetting(const std::map<std::string, std::string>& table, const std::string& key, bool fallback) {
    const auto found = table.find(key);
    if (found == table.end()) {
        return fallback;
    }
    if (found->second == "true" || found->second == "false") {
        return found->second == "true";
    }
    Log::Warning("Deployment setting " + LocalAdMediationService::SETTINGS_TABLE + "." + key +
                 " is neither \"true\" nor \"false\"; the default is used");
    return fallback;
}

}  // namespace

LocalAdMediationService::Options LocalAdMediationService::Options::FromSettings(
    const DeploymentSettings& settings) {
    const std::map<std::string, std::string> table = settings.GetTable(SETTINGS_TABLE);
    // The fallbacks passed below are the member initialisers of Options, so an empty table gives
    // one-second loads that succeed, a five-second countdown and no revenue. The presenter is not
    // a setting and stays null here. Until one is put in, every show ends in onDisplayFailed.
    Options options;
    options.loadSeconds = static_cast<float>(NumberSetting(table, "loadSeconds", 0, 60, options.loadSeconds));
    options.failLoads = FlagSetting(table, "failLoads", options.failLoads);
    options.countdownSeconds =
        static_cast<float>(NumberSetting(table, "countdownSeconds", 1, 60, options.countdownSeconds));
    options.revenuePerImpression =
        NumberSetting(table, "revenuePerImpression", 0, 100, options.revenuePerImpression);
    return options;
}

// The key is only tested for being empty. With an empty key onInitialized never runs and later
// loads are answered with ERROR_NOT_INITIALIZED. Otherwise the start takes effect on a queue turn,
// so a load requested straight after this call, in the same turn, still fails as not started.
void LocalAdMediationService::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
    if (sdkKey.empty()) {
        Log::Error("The ad mediation key is missing from the deployment settings; no ads will load");
        return;
    }
    // The posted task can outlive the service, so it holds a weak token and tests it before it
    // touches any member through this.
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([this, token, onInitialized = std::move(onInitialized)] {
        if (token.expired()) {
            return;
        }
        // Set before the callback, so that onInitialized can request its first loads at once.
        initialized = true;
        if (onInitialized) {
            onInitialized();
        }
    });
}

void LocalAdMediationService::LoadRewardedAd(const std::string& unitId) {
    // A repeated request gets no answer of its own. While the unit waits, the pending load's
    // answer serves both requests, and a unit that is already ready gets no second onLoaded. An
    // empty id is dropped silently.
    if (unitId.empty() || waitingLoads.count(unitId) != 0 || readyUnits.count(unitId) != 0) {
        return;
    }
    if (!initialized) {
        TellLater([unitId](const RewardedListeners& listeners) {
            if (listeners.onLoadFailed) {
                listeners.onLoadFailed(unitId, {ERROR_NOT_INITIALIZED, "the service has not started"});
            }
        });
        return;
    }
    // The first step is taken off in the next Tick, not here. With loadSeconds 1 and frames of
    // 0.25 s the answer comes on the fourth Tick; with 0 it comes on the first.
    waitingLoads[unitId] = options.loadSeconds;
    TickLater();
}

bool LocalAdMediationService::IsRewardedAdReady(const std::string& unitId) const {
    return readyUnits.count(unitId) != 0;
}

void LocalAdMediationService::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
    // Tested before the ready ad is taken, so a show refused because a card is up leaves the unit
    // loaded for a later try.
    if (showing) {
        TellDisplayFailed(unitId, placement, ERROR_NO_CARD, "another house ad is on screen");
        return;
    }
    // Showing spends the loaded ad, even when the presenter then refuses the card. The unit needs
    // a new LoadRewardedAd before it can be shown again.
    if (readyUnits.erase(unitId) == 0) {
        TellDisplayFailed(unitId, placement, ERROR_NOT_READY, "no ad is loaded for the unit");
        return;
    }
    // Set before Present, so the service already counts as showing while the presenter works. A
    // refusal has to clear it again, or every later show would be turned away.
    showing = Showing{unitId, placement};
    if (options.presenter == nullptr ||
        !options.presenter->Present(placement, options.countdownSeconds, CardCallbacks(unitId, placement))) {
        showing.reset();
        TellDisplayFailed(unitId, placement, ERROR_NO_CARD, "the house ad card cannot be shown");
        return;
    }
    const AdInfo info = InfoFor(placement);
    TellLater([unitId, info](const RewardedListeners& listeners) {
        if (listeners.onDisplayed) {
            listeners.onDisplayed(unitId, info);
        }
    });
    if (info.revenue > 0) {
        TellLater([unitId, info](const RewardedListeners& listeners) {
            if (listeners.onRevenuePaid) {
                listeners.onRevenuePaid(unitId, info);
            }
        });
    }
}

// The presenter keeps these callbacks and may hold them longer than the service lives, so each
// tests the token first. Only onClosed changes the service's state; a click or an earned reward
// leaves the card counted as on screen.
IHouseAdPresenter::Callbacks LocalAdMediationService::CardCallbacks(const std::string& unitId,
                                                                    const std::string& placement) {
    std::weak_ptr<int> token = alive;
    const AdInfo info = InfoFor(placement);
    IHouseAdPresenter::Callbacks callbacks;
    callbacks.onClicked = [this, token, unitId, info] {
        if (token.expired()) {
            return;
        }
        TellLater([unitId, info](const RewardedListeners& listeners) {
            if (listeners.onClicked) {
                listeners.onClicked(unitId, info);
            }
        });
    };
    callbacks.onRewardEarned = [this, token, unitId, info] {
        if (token.expired()) {
            return;
        }
        TellLater([unitId, info](const RewardedListeners& listeners) {
            if (listeners.onRewardReceived) {
                listeners.onRewardReceived(unitId, info);
            }
        });
    };
    callbacks.onClosed = [this, token, unitId, info] {
        if (token.expired()) {
            return;
        }
        // Cleared now, while onHidden is told on a later turn, so a listener can ask for the next
        // show from inside onHidden.
        showing.reset();
        TellLater([unitId, info](const RewardedListeners& listeners) {
            if (listeners.onHidden) {
                listeners.onHidden(unitId, info);
            }
        });
    };
    return callbacks;
}

// The tell runs after the caller has returned, so it must capture copies, never references to
// locals. The listener set is read at delivery: a listener removed after the post hears nothing,
// and one added before delivery is told.
void LocalAdMediationService::TellLater(Tell tell) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([this, token, tell = std::move(tell)] {
        if (!token.expired()) {
            listenerSet.TellEach(tell);
        }
    });
}

void LocalAdMediationService::TellDisplayFailed(const std::string& unitId, const std::string& placement,
                                                int code, const std::string& message) {
    const AdInfo info = InfoFor(placement);
    TellLater([unitId, info, code, message](const RewardedListeners& listeners) {
        if (listeners.onDisplayFailed) {
            listeners.onDisplayFailed(unitId, {code, message}, info);
        }
    });
}

void LocalAdMediationService::TickLater() {
    // One posted Tick serves all waiting loads. Without the flag, two loads requested in one frame
    // would post two Ticks, and each would take the frame's step off both countdowns.
    if (ticking) {
        return;
    }
    ticking = true;
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([this, token] {
        if (!token.expired()) {
            Tick();
        }
    });
}

void LocalAdMediationService::Tick() {
    // Cleared first, so that TickLater can post the next turn, whether called below or by a
    // listener that requests a load while it is being answered.
    ticking = false;
    const float step = Time::unscaledDeltaTime();
    // Due units are collected first because answering runs listeners, which may add loads, and
    // because erasing inside the loop would invalidate its iterator.
    std::vector<std::string> due;
    for (auto& [unitId, left] : waitingLoads) {
        left -= step;
        if (left <= 0) {
            due.push_back(unitId);
        }
    }
    for (const std::string& unitId : due) {
        // Erased before the answer: a listener that retries from onLoadFailed would otherwise be
        // ignored as a duplicate of the load that has just ended.
        waitingLoads.erase(unitId);
        AnswerLoad(unitId);
    }
    if (!waitingLoads.empty()) {
        TickLater();
    }
}

void LocalAdMediationService::AnswerLoad(const std::string& unitId) {
    // Already on a queue turn: the answer goes to the listeners now.
    if (options.failLoads) {
        // Capturing by reference works here because TellEach runs the callbacks before it returns,
        // unlike TellLater.
        listenerSet.TellEach([&unitId](const RewardedListeners& listeners) {
            if (listeners.onLoadFailed) {
                listeners.onLoadFailed(unitId,
                                       {ERROR_LOADS_SET_TO_FAIL, "house ads are set to fail their loads"});
            }
        });
        return;
    }
    // Marked ready before the listeners hear of it, so onLoaded can call ShowRewardedAd directly.
    // The placement is known only at the show, so the info carries an empty one.
    readyUnits.insert(unitId);
    const AdInfo info = InfoFor("");
    listenerSet.TellEach([&unitId, &info](const RewardedListeners& listeners) {
        if (listeners.onLoaded) {
            listeners.onLoaded(unitId, info);
        }
    });
}

IAdMediationService::AdInfo LocalAdMediationService::InfoFor(const std::string& placement) const {
    return {placement, NETWORK_NAME, options.revenuePerImpression, REVENUE_PRECISION};
}
