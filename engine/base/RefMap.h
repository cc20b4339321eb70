/*
 * Keeps reference-counted objects alive under text keys by storing RefPtr handles, so erasing or
 * replacing an entry releases its object.
 */
#pragma once
#include "RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace fe {

// A map from text keys to objects that it retains; keys iterate in sorted order.
template <typename T>
class RefMap {
public:
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    // The pointer is borrowed: retain it if it must outlast the entry.
    T* at(const std::string& key) const {
        auto it = _items.find(key);
        return it == _items.end() ? nullptr : it->second.get();
    }
    // Replaces an existing entry. A null value is stored and counted, yet at() then answers as for
    // a missing key.
    void insert(const std::string& key, T* value) { _items[key] = value; }
    bool erase(const std::string& key) { return _items.erase(key) > 0; }
    void clear() { _items.clear(); }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        k.reserve(_items.size());
        for (auto& [key, v] : _items) k.push_back(key);
        return k;
    }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::map<std::string, RefPtr<T>> _items;
};

}  // namespace fe
