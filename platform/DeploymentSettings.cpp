// Settings files are outside input: each is size-checked and parsed with the depth limit, and a
// value of the wrong shape is refused by its key. Log lines name keys and files, never values.
#include "platform/DeploymentSettings.h"

#include <fstream>
#include <sstream>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "platform/PlatformJson.h"

// Loads deployment settings from JSON files into two maps, one for plain strings and one for
// tables of strings, and answers lookups from them. Load names the files, LoadFiles merges them in
// order into one object, and Merge applies a single file over what is already there. A key lives
// in only one of the two maps, in the shape the last file with a usable value gave it. Each Load
// reads the files again, so an object is a snapshot that later edits do not reach.
DeploymentSettings DeploymentSettings::Load() {
    return LoadFiles({AppPaths::DataDir() / SHIPPED_FOLDER / FILE_NAME, AppPaths::UserDir() / FILE_NAME});
}

DeploymentSettings DeploymentSettings::LoadFiles(const std::vector<std::filesystem::path>& files) {
    DeploymentSettings settings;
    for (const std::filesystem::path& file : files) {
        settings.Merge(file);
    }
    return settings;
}

void DeploymentSettings::Merge(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file ends here without a log line, as does a path that is a folder or cannot be
    // queried.
    if (!std::filesystem::is_regular_file(file, error)) {
        return;
    }
    // The size is tested before the content is read into memory. A file of exactly 65536 bytes
    // still passes.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_FILE_BYTES) {
        Log::Error("Deployment settings " + file.string() +
                   " ignored: " + (error ? error.message() : std::to_string(size) + " bytes is too large"));
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto document = PlatformJson::Parse(text.str(), "Deployment settings " + file.string());
    // PlatformJson has already logged the reason, so there is no second message here.
    if (!document) {
        return;
    }
    if (!document->is_object()) {
        Log::Error("Deployment settings " + file.string() + " ignored: not a JSON object");
        return;
    }
    for (const auto& [key, value] : document->items()) {
        if (value.is_string()) {
            // Dropping the table keeps the key in one map only; otherwise GetTable would go on
            // returning entries of an earlier file.
            tables.erase(key);
            strings.insert_or_assign(key, value.get<std::string>());
            continue;
        }
        if (value.is_object()) {
            // Tables merge by entry instead of being replaced: {"a":"1","b":"2"} followed by
            // {"a":"9"} gives a = 9 and b = 2. An empty object therefore removes no earlier entry,
            // but it does replace a string of the same key.
            std::map<std::string, std::string>& table = tables[key];
            strings.erase(key);
            for (const auto& [name, entry] : value.items()) {
                if (entry.is_string()) {
                    table.insert_or_assign(name, entry.get<std::string>());
                } else {
                    std::string line = "Deployment setting " + key;
                    line += "." + name + " in " + file.string() + " is not a string; ignored";
                    Log::Warning(line);
                }
            }
            continue;
        }
        // A value of another type, null included, leaves the setting from an earlier file in
        // force, so null cannot be used to clear a key.
        Log::Warning("Deployment setting " + key + " in " + file.string() +
                     " is neither a string nor a table of strings; ignored");
    }
}

std::string DeploymentSettings::GetString(const std::string& key) const {
    const auto found = strings.find(key);
    return found != strings.end() ? found->second : std::string();
}

std::map<std::string, std::string> DeploymentSettings::GetTable(const std::string& key) const {
    const auto found = tables.find(key);
    return found != tables.end() ? found->second : std::map<std::string, std::string>();
}

// Strings come first, then tables, each group in key order. No key appears twice, since Merge
// keeps it in one map.
std::vector<std::string> DeploymentSettings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : strings) {
        keys.push_back(entry.first);
    }
    for (const auto& entry : tables) {
        keys.push_back(entry.first);
    }
    return keys;
}
