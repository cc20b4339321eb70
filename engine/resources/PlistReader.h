#pragma once
#include "Value.h"

#include <string>

namespace fe {

// Reads XML property lists into values whose scalars are all texts, the way the data
// readers expect them:
//   <string>    the text exactly (entities decoded, whitespace kept)
//   <integer>, <real>   the number's text without surrounding blanks ("12.7" stays "12.7")
//   <true/>, <false/>   "1" and "0", so atoi/atof readers and Value::asBool agree
//   <date>      the ISO text as written
//   <data>      the base64 text with its line breaks and blanks removed
// Bad input never throws: a missing file, XML that is not well-formed, a root that is not
// <plist> holding a <dict> or <array> gives one log line naming the file and an empty
// result. Inside a good file, a <key> without a value, or an element that is not a plist
// type, is logged and skipped; the rest of the file is kept.
class PlistReader {
public:
    // The root <dict> or <array> of the file found through the search paths; none on error.
    static Value readFile(const std::string& name);
    // The same from text already in memory; name only labels the log lines.
    static Value parse(const std::string& xml, const std::string& name);

    // The root dictionary; empty (and logged) when the file holds something else.
    static ValueMap readDictionary(const std::string& name);
    // The root array; empty (and logged) when the file holds something else.
    static ValueVector readArray(const std::string& name);
};

}  // namespace fe
