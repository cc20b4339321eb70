#pragma once
// A journey's screenshot against the committed picture beside its check, or, with
// FE_UPDATE_JOURNEY_REFERENCES set, made the new reference (review it like code).
#include "Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace journey {

// `shot` is this run's picture; the reference is FE_TEST_DIR/reference/NAME.png; a picture
// that differs is kept in FE_BINARY_DIR/journeys/KEPT for a look.
inline void compareWithReference(const std::string& shot, const std::string& name,
                                 const std::string& kept) {
    namespace fs = std::filesystem;
    const std::string reference = std::string(FE_TEST_DIR) + "/reference/" + name + ".png";
    if (std::getenv("FE_UPDATE_JOURNEY_REFERENCES")) {
        fs::create_directories(fs::path(reference).parent_path());
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        return;
    }
    std::vector<unsigned char> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_TRUE(fe::Image::decodeFileToRGBA(shot, a, aw, ah)) << shot;
    ASSERT_TRUE(fe::Image::decodeFileToRGBA(reference, b, bw, bh)) << reference;
    ASSERT_EQ(aw, bw) << name;
    ASSERT_EQ(ah, bh) << name;
    // Small shifts of colour and a few stray pixels (a sparkle a frame apart) pass;
    // anything moved, missing or recoloured does not.
    size_t off = 0;
    double total = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(a[i + c]) - int(b[i + c]));
            total += d;
            worst = std::max(worst, d);
        }
        off += worst > 48;
    }
    const size_t pixels = a.size() / 4;
    const double offShare = double(off) / double(pixels);
    const double meanDiff = total / double(pixels * 3);
    if (offShare > 0.005 || meanDiff > 2.0) {
        const fs::path keptDir = fs::path(FE_BINARY_DIR) / "journeys" / kept;
        fs::create_directories(keptDir);
        fs::copy_file(shot, keptDir / (name + ".png"), fs::copy_options::overwrite_existing);
        ADD_FAILURE() << name << ": " << off << " of " << pixels << " pixels differ ("
                      << offShare * 100 << " %), mean difference " << meanDiff
                      << "; this run's picture is in " << (keptDir / (name + ".png")).string();
    }
}

}  // namespace journey
