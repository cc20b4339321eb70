/*
 * Checks an address's scheme and trims addresses for logging, by text search alone.
 */
#include "WebAddress.h"

#include <strings.h>

#include <algorithm>

namespace fe {

bool isWebAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 ||
           strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::string addressForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const size_t schemeEnd = shown.find("://");
    const size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t pathStart = std::min(shown.find('/', hostStart), shown.size());
    const size_t at = shown.rfind('@', pathStart);
    if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

}  // namespace fe
