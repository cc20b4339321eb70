/*
 * A sink registered for the object's lifetime appends to a vector, which a test then queries.
 */
#pragma once
#include "Log.h"

#include <string>
#include <vector>

// Collects the log lines written while it lives, and keeps them off stderr.
class CapturedLog {
public:
    CapturedLog() {
        fe::setLogToStderr(false);
        _id = fe::addLogSink([this](const std::string& line) { _lines.push_back(line); });
    }
    ~CapturedLog() {
        fe::removeLogSink(_id);
        fe::setLogToStderr(true);
    }
    // The sink captures this, so a copy would receive no new lines and would remove the same id
    // again.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    // Matches within a single line; text spanning two is not found.
    bool contains(const std::string& part) const {
        for (auto& l : _lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> _lines;
    int _id = 0;
};
