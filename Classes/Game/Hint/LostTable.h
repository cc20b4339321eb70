#pragma once
#include "GemSet.h"

#include <cstdint>
#include <vector>

// The positions a search has proved lost, in one flat open-addressed table. Clearing is
// a new generation stamp, so a solver reuses the memory from deal to deal.
class LostTable {
public:
    explicit LostTable(uint32_t entries);
    void clear();
    // Takes at once all the memory the entry limit can need, so no insert grows it.
    void reserveAll();
    bool contains(const GemSet& key) const;
    // Past the entry limit a loss is forgotten, which only costs time.
    void insert(const GemSet& key);

private:
    // The table starts small and doubles up to what the limit needs.
    void grow();

    std::vector<GemSet> _keys;
    std::vector<uint32_t> _stamp;
    uint32_t _generation = 1;
    uint32_t _size = 0;
    uint32_t _limit;
    size_t _mask = 0;
};
