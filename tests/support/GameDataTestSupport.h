#pragma once
// Shared by the game-data and app tests: a fresh settings store, the resource root on a
// fixture folder, a stopped clock, and a recorder of log lines.
#include "AutoreleasePool.h"
#include "Clock.h"
#include "ElementModelProvider.h"
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "Log.h"
#include "RefPtr.h"
#include "UserDefault.h"
#include "UserElementProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fe::test {

// Takes over the one reference a factory hands its caller.
template <typename T>
fe::RefPtr<T> adopt(T* object) {
    fe::RefPtr<T> handle(object);
    if (object) object->release();
    return handle;
}

// A fresh model, or record, of the class T that the kind gives; its one reference adopted.
template <typename T>
fe::RefPtr<T> createModel(int eid, ElementType type) {
    return adopt(static_cast<T*>(ElementModelProvider::createElementMode(eid, type)));
}
template <typename T>
fe::RefPtr<T> createRecord(int eid, ElementType type) {
    return adopt(static_cast<T*>(UserElementProvider::createUserElement(eid, type)));
}

class LogLines {
public:
    LogLines() : _id(fe::addLogSink([this](const std::string& l) { lines.push_back(l); })) {
        fe::setLogToStderr(false);
    }
    ~LogLines() {
        fe::removeLogSink(_id);
        fe::setLogToStderr(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    size_t count(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    bool has(const std::string& text) const { return count(text) > 0; }

    std::vector<std::string> lines;

private:
    int _id;
};

// Each test starts on an empty store, with data files from fixtures/<folder> of the
// test's own directory, and leaves the process as it found it.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        useFixtures("data");
        fe::Clock::set(1'700'000'000);
    }
    void TearDown() override {
        fe::AutoreleasePool::current().drain();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        fe::Clock::useSystem();
    }

    void useFixtures(const std::string& folder) {
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(std::string(FE_TEST_DIR) + "/fixtures/" + folder);
        files->setSearchPaths({});
        GameDataHelper::defaultHelper()->purgeLevelList();
    }

    fe::UserDefault& store() { return fe::UserDefault::getInstance(); }

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

}  // namespace fe::test
