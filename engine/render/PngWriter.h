#pragma once
#include <string>
#include <vector>

namespace fe {

// Writes RGBA pixels (row 0 at the top) as a PNG file, creating missing folders;
// false, logged, when it cannot.
bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba);

}  // namespace fe
