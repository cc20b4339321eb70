#pragma once
#include <string>

namespace fe {

// True for an http:// or https:// address (any case): the only kinds the game fetches or opens.
bool isWebAddress(const std::string& url);

}  // namespace fe
