// Start-up of the analytics service family (analytics, remote configuration, push messages) and
// the drain of the analytics waiting queue: one queued event per frame once the family is ready
// and the attribution identifiers have reached it. Until both hold, events wait.
#pragma once

#include "framework/SceneSingleton.h"
#include "platform/analytics/IAnalyticsService.h"

class ServicesMgr : public SceneSingleton<ServicesMgr> {
public:
    // The start of the outside services at the beginning of a run: the dependency check, and once
    // it has passed (on the main thread) analytics collection, the remote configuration and push
    // messages. When it fails the error is logged and none of them starts in this run.
    void Init();

    // The family passed its dependency check and has started; true at most once per run.
    bool IsInitialized() const { return isInitialized; }
    // The attribution identifiers have been handed to analytics; set once, by the attribution sync.
    bool IsSyncWithAttribution() const { return isSyncWithAttribution; }
    void SetIsSyncWithAttribution(bool value) { isSyncWithAttribution = value; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void OnDependenciesChecked(IAnalyticsService::DependencyStatus status);

    bool isInitialized = false;
    bool isSyncWithAttribution = false;
    // The listeners are static: only the manager that registered them may remove them, never a
    // duplicate being thrown away.
    bool listening = false;
};
