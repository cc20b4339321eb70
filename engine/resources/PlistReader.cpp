/*
 * Turns property list XML into a tree of Value objects. Text goes through parse, which loads it
 * into a pugixml document, checks the root and hands the first element inside it to a Converter;
 * that walks the nodes recursively and builds maps and lists from the inside out. readFile puts
 * the file lookup in front, while readDictionary and readArray check the kind of root that comes
 * back. Failures are logged where they are found and passed up as a null Value.
 */
#include "PlistReader.h"

#include "FileUtils.h"
#include "Log.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstring>

namespace fe {

namespace {

// Far deeper than any data file; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;

std::string trimmed(const char* text) {
    std::string s(text);
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Base64 text is often broken over indented lines, so blanks must go from the middle too, where
// trimmed would leave them: "QUJD\n  REVG" becomes "QUJDREVG".
std::string withoutBlanks(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) s += *p;
    return s;
}

// Serves one parse call. convert and the two container methods call each other, with depth + 1 for
// each level, and a refused element is left out by its container without stopping the rest.
class Converter {
public:
    explicit Converter(const std::string& name) : _name(name) {}

    // False when the element is not a plist value (logged); out is then untouched.
    bool convert(const pugi::xml_node& node, Value& out, int depth) {
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return convertDict(node, out, depth);
        if (std::strcmp(tag, "array") == 0) return convertArray(node, out, depth);
        if (std::strcmp(tag, "string") == 0) {
            out = Value(std::string(node.text().get()));
        } else if (std::strcmp(tag, "integer") == 0 || std::strcmp(tag, "real") == 0 ||
                   std::strcmp(tag, "date") == 0) {
            out = Value(trimmed(node.text().get()));
        } else if (std::strcmp(tag, "true") == 0) {
            out = Value("1");
        } else if (std::strcmp(tag, "false") == 0) {
            out = Value("0");
        } else if (std::strcmp(tag, "data") == 0) {
            out = Value(withoutBlanks(node.text().get()));
        } else {
            log("PlistReader: %s: skipping unknown element <%s>", _name.c_str(), tag);
            return false;
        }
        return true;
    }

private:
    bool tooDeep(int depth) {
        // The root container has depth 0, so 200 nested levels (0 to 199) are converted and a
        // container at depth 200 is refused.
        if (depth < kMaxDepth) return false;
        // Said once: a hostile file may hold thousands of containers below the cut.
        if (!_saidTooDeep)
            log("PlistReader: %s: containers nested deeper than %d, the rest is skipped",
                _name.c_str(), kMaxDepth);
        _saidTooDeep = true;
        return true;
    }

    bool convertDict(const pugi::xml_node& node, Value& out, int depth) {
        if (tooDeep(depth)) return false;
        ValueMap map;
        // Points into the pugixml document, which outlives the walk. An empty key gives "" rather
        // than null, so it still counts as pending.
        const char* pendingKey = nullptr;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (pendingKey) logKeyWithoutValue(pendingKey);
                pendingKey = child.text().get();
                continue;
            }
            if (!pendingKey) {
                log("PlistReader: %s: skipping <%s> without a key in a dictionary", _name.c_str(),
                    child.name());
                continue;
            }
            Value v;
            // The value is added only once it has converted; a duplicate key overwrites the
            // earlier value.
            if (convert(child, v, depth + 1)) map[pendingKey] = std::move(v);
            // Cleared even when the value was refused, otherwise the next element would be stored
            // under a key that is not its own.
            pendingKey = nullptr;
        }
        if (pendingKey) logKeyWithoutValue(pendingKey);
        out = Value(std::move(map));
        return true;
    }

    bool convertArray(const pugi::xml_node& node, Value& out, int depth) {
        if (tooDeep(depth)) return false;
        ValueVector list;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            // A refused element leaves no gap: if the second of three is bad, the third ends up at
            // index 1.
            if (convert(child, v, depth + 1)) list.push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
    }

    void logKeyWithoutValue(const char* key) {
        log("PlistReader: %s: key \"%s\" has no value, skipped", _name.c_str(), key);
    }

    const std::string& _name;
    bool _saidTooDeep = false;
};

}  // namespace

Value PlistReader::parse(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps whitespace-only text when it is an element's sole child; by
    // default pugixml drops it, and a string of one space would come back empty.
    auto result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log("PlistReader: %s is not a well-formed property list (%s at offset %ld)", name.c_str(),
            result.description(), static_cast<long>(result.offset));
        return {};
    }
    auto root = doc.document_element();
    pugi::xml_node body;
    if (std::strcmp(root.name(), "plist") == 0) {
        body =
            root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!body ||
        (std::strcmp(body.name(), "dict") != 0 && std::strcmp(body.name(), "array") != 0)) {
        log("PlistReader: %s is not a property list (no <plist> holding a <dict> or <array>)",
            name.c_str());
        return {};
    }
    Value out;
    // The result can be ignored, because body is a dict or an array at depth 0 and convert does
    // not refuse those.
    Converter(name).convert(body, out, 0);
    return out;
}

Value PlistReader::readFile(const std::string& name) {
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log("PlistReader: cannot find %s", name.c_str());
        return {};
    }
    return parse(files->getStringFromFile(path), name);
}

ValueMap PlistReader::readDictionary(const std::string& name) {
    Value v = readFile(name);
    // A null Value from readFile passes both tests, so a failure already logged there gets no
    // second line.
    if (v.isMap()) return v.asValueMap();
    if (v.isVector())
        log("PlistReader: %s holds an array where a dictionary was expected", name.c_str());
    return {};
}

ValueVector PlistReader::readArray(const std::string& name) {
    Value v = readFile(name);
    if (v.isVector()) return v.asValueVector();
    if (v.isMap())
        log("PlistReader: %s holds a dictionary where an array was expected", name.c_str());
    return {};
}

}  // namespace fe
