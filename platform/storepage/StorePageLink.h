// The link to a game's page in the store: the store's page address with the application id as
// the query key "id" (https://store.example/details?id=com.example.game).
#pragma once

#include <string>

class StorePageLink {
public:
    static constexpr const char* ID_QUERY_KEY = "id";

    // Empty when either part is; characters outside an application id's letters, digits, "." and
    // "_" are percent-encoded, so an odd setting cannot change the link's shape.
    static std::string DetailsLink(const std::string& pageAddress, const std::string& appPackage);
};
