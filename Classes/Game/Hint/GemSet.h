/*
 * Packs gem indexes into four 64-bit words, so copying, comparing and hashing cost a few word
 * operations. Index i lives in word i / 64 at bit i % 64: 130 is bit 2 of word 2. Nothing checks
 * the range, so callers must keep indexes from 0 to 255.
 */
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// A set of gem indexes of one board, small enough to copy and hash as a state key.
struct GemSet {
    static constexpr int kCapacity = 256;
    std::array<uint64_t, 4> words{};

    void set(int i) { words[static_cast<size_t>(i >> 6)] |= uint64_t{1} << (i & 63); }
    void reset(int i) { words[static_cast<size_t>(i >> 6)] &= ~(uint64_t{1} << (i & 63)); }
    bool test(int i) const { return words[static_cast<size_t>(i >> 6)] >> (i & 63) & 1; }
    int count() const {
        int n = 0;
        for (uint64_t w : words) n += std::popcount(w);
        return n;
    }
    bool empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
    bool operator==(const GemSet&) const = default;

    template <typename F>
    void forEach(F&& f) const {
        // Visits indexes in ascending order. Each word is copied before its bits are walked, so
        // changes f makes to that word are not seen.
        for (size_t w = 0; w < words.size(); ++w)
            for (uint64_t bits = words[w]; bits; bits &= bits - 1)
                f(static_cast<int>(w * 64) + std::countr_zero(bits));
    }

    uint64_t hash() const {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (uint64_t w : words) {
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
            // Folds high bits into the low ones, which are what a table masking the hash uses to
            // choose a slot.
            h ^= h >> 31;
        }
        return h;
    }
};
