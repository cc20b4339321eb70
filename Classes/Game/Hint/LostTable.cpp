/*
 * Stores keys by linear probing, with a slot in use only if its stamp equals the current
 * generation. Nothing is removed singly, so a probe may stop at the first unused slot.
 */
#include "LostTable.h"

#include <algorithm>

namespace {
constexpr size_t kFirstCapacity = 1024;
}

LostTable::LostTable(uint32_t entries) : _limit(entries) {}

void LostTable::clear() {
    _size = 0;
    if (++_generation == 0) {
        // After the counter wraps, old stamps could match again, so they are wiped; 0 is kept for
        // slots never used.
        std::fill(_stamp.begin(), _stamp.end(), 0);
        _generation = 1;
    }
}

bool LostTable::contains(const GemSet& key) const {
    if (_keys.empty()) return false;
    for (size_t i = key.hash() & _mask;; i = (i + 1) & _mask) {
        if (_stamp[i] != _generation) return false;
        if (_keys[i] == key) return true;
    }
}

void LostTable::grow() {
    std::vector<GemSet> keys = std::move(_keys);
    std::vector<uint32_t> stamp = std::move(_stamp);
    const size_t capacity = keys.empty() ? kFirstCapacity : keys.size() * 2;
    _keys.assign(capacity, GemSet{});
    _stamp.assign(capacity, 0);
    // Works as a mask because capacity is a power of two: 1024, doubled each time.
    _mask = capacity - 1;
    _size = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (stamp[i] == _generation) insert(keys[i]);
}

// A limit of 32768 asks for 65538 slots, so the table doubles to 131072.
void LostTable::reserveAll() {
    while ((static_cast<size_t>(_limit) + 1) * 2 > _keys.size()) grow();
}

void LostTable::insert(const GemSet& key) {
    if (_size >= _limit) return;  // full: forgetting a loss only costs time
    // Kept at most half full, so a probe ends soon.
    if ((static_cast<size_t>(_size) + 1) * 2 > _keys.size()) grow();
    size_t i = key.hash() & _mask;
    while (_stamp[i] == _generation) {
        if (_keys[i] == key) return;
        i = (i + 1) & _mask;
    }
    _stamp[i] = _generation;
    _keys[i] = key;
    ++_size;
}
