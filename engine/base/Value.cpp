/*
 * Reads and edits property-list values whose containers sit behind shared pointers, so copies of a
 * Value share one vector or map. Const getters answer a wrong type with zero, false or a shared
 * empty object. Mutable getters first detach from other holders, so an edit shows in one Value
 * only.
 */
#include "Value.h"

#include <cstdlib>
#include <cstring>

namespace fe {

namespace {
const std::string kEmptyString;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNone;
}  // namespace

Value::Value(ValueVector v)
    : _type(Type::Vector), _vector(std::make_shared<ValueVector>(std::move(v))) {}

Value::Value(ValueMap m) : _type(Type::Map), _map(std::make_shared<ValueMap>(std::move(m))) {}

const std::string& Value::asString() const {
    return _type == Type::String ? _string : kEmptyString;
}

int Value::asInt() const {
    return _type == Type::String ? std::atoi(_string.c_str()) : 0;
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    return _type == Type::String ? std::atof(_string.c_str()) : 0.0;
}

bool Value::asBool() const {
    if (_type != Type::String) return false;
    const char* s = _string.c_str();
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    // Text without a leading number parses as 0, so "no" is false while "0.5" is true.
    return std::atof(s) != 0.0;
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::Vector ? *_vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::Map ? *_map : kEmptyMap;
}

// Mutable access turns a value of another type into an empty container of the asked type.
ValueVector& Value::asValueVector() {
    if (_type != Type::Vector) *this = Value(ValueVector{});
    // Copy on write: after b = a, b.asValueVector() clones the vector and a keeps the old one.
    // Nested containers stay shared until they are edited in turn.
    if (_vector.use_count() > 1) _vector = std::make_shared<ValueVector>(*_vector);
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::Map) *this = Value(ValueMap{});
    if (_map.use_count() > 1) _map = std::make_shared<ValueMap>(*_map);
    return *_map;
}

const Value& Value::operator[](const std::string& key) const {
    // Returning a none value instead of failing lets lookups be chained, as in v["a"]["b"],
    // without checks between them.
    if (_type != Type::Map) return kNone;
    auto it = _map->find(key);
    return it == _map->end() ? kNone : it->second;
}

bool Value::operator==(const Value& o) const {
    if (_type != o._type) return false;
    switch (_type) {
        case Type::None:
            return true;
        case Type::String:
            // Text is compared exactly, so "1" and "1.0" differ although asDouble() gives the same
            // number.
            return _string == o._string;
        case Type::Vector:
            return *_vector == *o._vector;
        case Type::Map:
            return *_map == *o._map;
    }
    return false;
}

}  // namespace fe
