#include "WebAddress.h"

#include <strings.h>

namespace fe {

bool isWebAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 ||
           strncasecmp(url.c_str(), "https://", 8) == 0;
}

}  // namespace fe
