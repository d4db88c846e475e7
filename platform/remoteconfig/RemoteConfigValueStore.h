// The values a remote-configuration service holds: the defaults, the active set and the fetched
// set waiting for activation. Keeps every active value of the kind of its key's default.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/remoteconfig/IRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigValue.h"

class RemoteConfigValueStore {
public:
    using ValueMap = std::map<std::string, RemoteConfigValue>;

    // Replaces the defaults; an active value of another kind than its new default is dropped
    // (logged), so the key reads its default again.
    void SetDefaults(const IRemoteConfigService::ValueDict& defaults);
    // Values activated earlier (kept from a former run); checked against the defaults like any other.
    void SetActive(ValueMap values);
    // A fresh set from the server, waiting for Activate.
    void SetFetched(ValueMap values);

    // Makes the fetched set active and returns true; false (nothing changes) when nothing waits.
    // A fetched value of another kind than its key's default is refused (logged): that key keeps
    // its current active value. Keys the server no longer sends fall back to their defaults.
    bool Activate();

    const ValueMap& Active() const { return active; }
    bool HasFetched() const { return hasFetched; }
    // The active value, else the default; null for a key the store does not know.
    const RemoteConfigValue* Find(const std::string& key) const;
    // Readings of Find; an unknown key reads as false, 0 or empty.
    bool GetBoolean(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    double GetDouble(const std::string& key) const;
    std::string GetString(const std::string& key) const;

private:
    // The value to keep for `key`, in its default's kind; absent (logged) when it may not stand there.
    std::optional<RemoteConfigValue> Checked(const std::string& key, const RemoteConfigValue& value,
                                             const char* source) const;

    ValueMap defaults;
    ValueMap active;
    ValueMap fetched;
    bool hasFetched = false;
};
