#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace fe {

// Where our own analytics kits put what they are told: one JSON line a call in the data
// folder's "analytics.jsonl", and an "analytics" event for the runner. Nothing leaves
// the machine.
class AnalyticsRecord {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // kit is "usage" or "game"; args an object of the call's arguments.
    static void write(const std::string& kit, const std::string& call,
                      nlohmann::json args = nlohmann::json::object());
};

}  // namespace fe
