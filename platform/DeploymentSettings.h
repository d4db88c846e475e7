// Settings of one deployment of the game (the remote-configuration address, the store's page
// address and the game's application id; the ad units and the service keys and tokens as they
// come), kept out of the code: the shipped file data/Settings/Deployment.json, overridden key by
// key by Deployment.json in the user folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class DeploymentSettings {
public:
    static constexpr const char* FILE_NAME = "Deployment.json";
    // Below the data folder.
    static constexpr const char* SHIPPED_FOLDER = "Settings";
    // A settings file is a handful of short strings; anything larger is not one.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u;

    // The address the remote configuration is fetched from; empty: the game runs offline.
    static inline const std::string REMOTE_CONFIG_URL = "remoteConfigUrl";
    // The store's page for a game, without the game (the link adds the application id).
    static inline const std::string STORE_PAGE_URL = "storePageUrl";
    // The game's own application id in the store.
    static inline const std::string APPLICATION_ID = "applicationId";

    // The shipped file under AppPaths::DataDir(), then the user folder's over it.
    static DeploymentSettings Load();
    // Reads `files` in order, each overriding the keys it holds; a missing file is skipped, a
    // damaged one is logged and skipped whole.
    static DeploymentSettings LoadFiles(const std::vector<std::filesystem::path>& files);

    // A string setting; empty when absent.
    std::string GetString(const std::string& key) const;
    // A table of strings (for instance event name -> token); empty when absent.
    std::map<std::string, std::string> GetTable(const std::string& key) const;
    // The keys present, for diagnostics: values are never listed, since many are secrets.
    std::vector<std::string> Keys() const;

    std::string RemoteConfigUrl() const { return GetString(REMOTE_CONFIG_URL); }
    std::string StorePageUrl() const { return GetString(STORE_PAGE_URL); }
    std::string ApplicationId() const { return GetString(APPLICATION_ID); }

private:
    void Merge(const std::filesystem::path& file);

    std::map<std::string, std::string> strings;
    std::map<std::string, std::map<std::string, std::string>> tables;
};
