// Kind checks of the configuration values. Log lines name the key and the kinds, never the value:
// a value may be a deployment setting.
#include "platform/remoteconfig/RemoteConfigValueStore.h"

#include <utility>

#include "engine/core/Log.h"

// Kept and fetched values pass Checked before they become active. A fetched set waits unchecked
// until Activate, so the defaults in force at that moment decide. The typed readings go through
// Find, which looks in the active set first and then in the defaults. The maps have no lock, so
// calls must not overlap across threads.
std::optional<RemoteConfigValue> RemoteConfigValueStore::Checked(const std::string& key,
                                                                 const RemoteConfigValue& value,
                                                                 const char* source) const {
    const auto found = defaults.find(key);
    // Without a default there is no kind to hold the value to, so it passes as it is; SetDefaults
    // checks it if the key gains one later.
    if (found == defaults.end()) {
        return value;
    }
    const RemoteConfigValue::Kind wanted = found->second.GetKind();
    if (auto converted = value.AsKind(wanted)) {
        return converted;
    }
    Log::Warning(std::string("Remote config ") + source + " value of " + key + " is of kind " +
                 RemoteConfigValue::KindName(value.GetKind()) + " where " +
                 RemoteConfigValue::KindName(wanted) + " is expected; refused");
    return std::nullopt;
}

void RemoteConfigValueStore::SetDefaults(const IRemoteConfigService::ValueDict& values) {
    defaults.clear();
    for (const auto& [key, value] : values) {
        defaults.insert_or_assign(key, value);
    }
    // Must follow the replacement of the defaults, which Checked reads. Values may change kind
    // here: an active 3 under a new default of 0.5 becomes 3.0.
    ValueMap kept;
    for (const auto& [key, value] : active) {
        if (auto checked = Checked(key, value, "active")) {
            kept.emplace(key, std::move(*checked));
        }
    }
    active = std::move(kept);
}

void RemoteConfigValueStore::SetActive(ValueMap values) {
    active.clear();
    for (const auto& [key, value] : values) {
        if (auto checked = Checked(key, value, "kept")) {
            active.emplace(key, std::move(*checked));
        }
    }
}

void RemoteConfigValueStore::SetFetched(ValueMap values) {
    fetched = std::move(values);
    // An empty fetched set still counts as waiting; activating it returns every key to its
    // default.
    hasFetched = true;
}

bool RemoteConfigValueStore::Activate() {
    if (!hasFetched) {
        return false;
    }
    // Built aside because refused values are looked up in the old active set. With default 10 and
    // active 20, a fetched "abc" keeps 20, while a key missing from the fetched set reads 10
    // again.
    ValueMap next;
    for (const auto& [key, value] : fetched) {
        if (auto checked = Checked(key, value, "fetched")) {
            next.emplace(key, std::move(*checked));
        } else if (const auto current = active.find(key); current != active.end()) {
            next.emplace(key, current->second);
        }
    }
    active = std::move(next);
    fetched.clear();
    hasFetched = false;
    return true;
}

// The pointer aims into the maps, so do not hold it across SetDefaults, SetActive or Activate.
const RemoteConfigValue* RemoteConfigValueStore::Find(const std::string& key) const {
    if (const auto found = active.find(key); found != active.end()) {
        return &found->second;
    }
    if (const auto found = defaults.find(key); found != defaults.end()) {
        return &found->second;
    }
    return nullptr;
}

bool RemoteConfigValueStore::GetBoolean(const std::string& key) const {
    const RemoteConfigValue* value = Find(key);
    return value != nullptr && value->AsBoolean();
}

std::int64_t RemoteConfigValueStore::GetLong(const std::string& key) const {
    const RemoteConfigValue* value = Find(key);
    return value != nullptr ? value->AsLong() : 0;
}

double RemoteConfigValueStore::GetDouble(const std::string& key) const {
    const RemoteConfigValue* value = Find(key);
    return value != nullptr ? value->AsDouble() : 0.0;
}

std::string RemoteConfigValueStore::GetString(const std::string& key) const {
    const RemoteConfigValue* value = Find(key);
    return value != nullptr ? value->AsString() : std::string();
}
