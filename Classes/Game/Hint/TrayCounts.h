#pragma once
#include <array>
#include <cstdint>

// The tray as the solver sees it: how many gems of each colour wait on it. Order on the
// tray never matters for the outcome, only counts: the third gem of a colour clears the
// three at once, and the seventh gem that clears nothing loses.
struct TrayCounts {
    static constexpr int kCapacity = 7;
    static constexpr int kMaxColour = 15;

    enum class Pick { Placed, Triple, Full };

    std::array<uint8_t, kMaxColour + 1> count{};
    int size = 0;

    bool completesTriple(int colour) const { return count[static_cast<size_t>(colour)] == 2; }
    // A pick the tray survives: it completes a triple or leaves a free place.
    bool survives(int colour) const { return completesTriple(colour) || size + 1 < kCapacity; }

    Pick add(int colour) {
        auto& c = count[static_cast<size_t>(colour)];
        if (c == 2) {
            c = 0;
            size -= 2;
            return Pick::Triple;
        }
        ++c;
        ++size;
        return size >= kCapacity ? Pick::Full : Pick::Placed;
    }
    // The laser: every gem of the colour leaves the tray.
    void removeColour(int colour) {
        size -= count[static_cast<size_t>(colour)];
        count[static_cast<size_t>(colour)] = 0;
    }
    void undo(int colour, Pick how) {
        auto& c = count[static_cast<size_t>(colour)];
        if (how == Pick::Triple) {
            c = 2;
            size += 2;
        } else {
            --c;
            --size;
        }
    }
};
