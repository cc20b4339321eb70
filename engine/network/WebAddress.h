#pragma once
#include <string>

namespace fe {

// True for an http:// or https:// address (any case): the only kinds the game fetches or opens.
bool isWebAddress(const std::string& url);

// The address without what may be secret (a user name and password before the host, the
// query and the fragment), for log lines.
std::string addressForLog(const std::string& url);

}  // namespace fe
