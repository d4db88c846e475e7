// The local service reads its address when it is made, so a settings change takes effect on the
// next run.
#include "platform/remoteconfig/RemoteConfigService.h"

#include "engine/core/AppPaths.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DeploymentSettings.h"
#include "platform/remoteconfig/LocalRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigActiveFile.h"
#include "platform/remoteconfig/RemoteConfigDownload.h"

namespace {

std::shared_ptr<IRemoteConfigService>& Current() {
    // Statics are destroyed in the reverse order of their making: the queue's state is made
    // first so that it outlives a service stopped at exit, whose worker may still post to it.
    static const bool queueMadeFirst = (MainThreadQueue::PendingCount(), true);
    // libcurl likewise: set up here on the main thread, and undone only after the service.
    static const bool curlMadeFirst = (RemoteConfigDownload::StartLibrary(), true);
    static std::shared_ptr<IRemoteConfigService> service;
    (void)queueMadeFirst;
    (void)curlMadeFirst;
    return service;
}

}  // namespace

IRemoteConfigService* RemoteConfigService::DefaultInstance() {
    std::shared_ptr<IRemoteConfigService>& service = Current();
    if (!service) {
        LocalRemoteConfigService::Options options;
        options.address = DeploymentSettings::Load().RemoteConfigUrl();
        options.activeFile = AppPaths::UserDir() / RemoteConfigActiveFile::FILE_NAME;
        service = std::make_shared<LocalRemoteConfigService>(std::move(options));
    }
    return service.get();
}

void RemoteConfigService::SetDefaultInstance(std::shared_ptr<IRemoteConfigService> service) {
    Current() = std::move(service);
}
