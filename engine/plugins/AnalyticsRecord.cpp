#include "AnalyticsRecord.h"

#include "Clock.h"
#include "DataDirectory.h"
#include "EventRecorder.h"
#include "Log.h"

#include <fstream>

namespace fe {

void AnalyticsRecord::write(const std::string& kit, const std::string& call, nlohmann::json args) {
    nlohmann::json line = {{"time", Clock::now()}, {"kit", kit}, {"call", call}, {"args", args}};
    std::string path = DataDirectory::file(kFileName);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Said once for a file that cannot be written, not at every call of the kits.
    static std::string unwritable;
    if (out) {
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (unwritable == path) unwritable.clear();
    } else if (unwritable != path) {
        log("Analytics: cannot write %s", path.c_str());
        unwritable = path;
    }
    EventRecorder::record("analytics", {{"kit", kit}, {"call", call}, {"args", std::move(args)}});
}

}  // namespace fe
