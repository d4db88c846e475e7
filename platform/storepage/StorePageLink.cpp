// Building the store link.
#include "platform/storepage/StorePageLink.h"

namespace {

bool IsPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

std::string PercentEncoded(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char raw : text) {
        // Without the unsigned cast a byte above 127 could be negative, and its shifted value
        // would index before HEX. A space (0x20) becomes "%20".
        const auto c = static_cast<unsigned char>(raw);
        if (IsPlain(c)) {
            encoded += raw;
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::string StorePageLink::DetailsLink(const std::string& pageAddress, const std::string& appPackage) {
    if (pageAddress.empty() || appPackage.empty()) {
        return {};
    }
    // An address that already carries a query gets "&": "page?hl=en" grows to "page?hl=en&id=...",
    // while plain "page" grows to "page?id=...".
    const char joiner = pageAddress.find('?') == std::string::npos ? '?' : '&';
    return pageAddress + joiner + ID_QUERY_KEY + "=" + PercentEncoded(appPackage);
}
