#pragma once
#include "RefPtr.h"

#include <algorithm>
#include <vector>

namespace fe {

// An ordered list that retains what it holds.
template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<RefPtr<T>>::const_iterator;

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T* at(size_t i) const { return i < _items.size() ? _items[i].get() : nullptr; }
    T* front() const { return _items.empty() ? nullptr : _items.front().get(); }
    T* back() const { return _items.empty() ? nullptr : _items.back().get(); }

    void pushBack(T* item) { _items.emplace_back(item); }
    void insert(size_t index, T* item) {
        _items.emplace(_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, _items.size())),
                       item);
    }
    // Index of the first occurrence, or -1.
    long indexOf(const T* item) const {
        for (size_t i = 0; i < _items.size(); ++i)
            if (_items[i].get() == item) return static_cast<long>(i);
        return -1;
    }
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    // Removes the first occurrence; returns whether there was one.
    bool eraseObject(const T* item) {
        long i = indexOf(item);
        if (i < 0) return false;
        erase(static_cast<size_t>(i));
        return true;
    }
    void erase(size_t index) {
        if (index < _items.size())
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void clear() { _items.clear(); }
    void swap(size_t a, size_t b) { std::swap(_items[a], _items[b]); }

    iterator begin() const { return _items.begin(); }
    iterator end() const { return _items.end(); }
    // A snapshot for walking while the list may change.
    std::vector<RefPtr<T>> copy() const { return _items; }

private:
    std::vector<RefPtr<T>> _items;
};

}  // namespace fe
