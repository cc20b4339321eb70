#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fe {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A property-list value. Files are read so that every scalar (string, integer, real,
// true/false, date) arrives as text, the way the game's data readers expect; the
// numeric getters parse that text with atoi/atof semantics (garbage reads as 0).
class Value {
public:
    enum class Type { None, String, Vector, Map };

    Value() = default;
    Value(std::string s) : _type(Type::String), _string(std::move(s)) {}
    Value(const char* s) : Value(std::string(s ? s : "")) {}
    Value(ValueVector v);
    Value(ValueMap m);

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::None; }
    bool isString() const { return _type == Type::String; }
    bool isVector() const { return _type == Type::Vector; }
    bool isMap() const { return _type == Type::Map; }

    // The text of a scalar; empty for none, a vector or a map.
    const std::string& asString() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // "true", "yes" and non-zero numbers are true.
    bool asBool() const;
    // The vector or map held; an empty one for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // The member under key of a map, or a none value.
    const Value& operator[](const std::string& key) const;

    bool operator==(const Value& o) const;

private:
    Type _type = Type::None;
    std::string _string;
    std::shared_ptr<ValueVector> _vector;
    std::shared_ptr<ValueMap> _map;
};

}  // namespace fe
