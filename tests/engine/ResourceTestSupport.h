#pragma once
// Shared by the resource tests: a scratch folder set as the resource root, and a log
// recorder to check that a failure says one thing naming the file.
#include "AutoreleasePool.h"
#include "FileUtils.h"
#include "Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fe::test {

class LogRecorder {
public:
    LogRecorder() : _id(fe::addLogSink([this](const std::string& l) { lines.push_back(l); })) {
        fe::setLogToStderr(false);
    }
    ~LogRecorder() {
        fe::removeLogSink(_id);
        fe::setLogToStderr(true);
    }
    size_t countMentioning(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int _id;
};

// An empty resource root of the running test's own; FileUtils is left as it was found.
class ResourceScratch {
public:
    ResourceScratch() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("fe_res_") + std::to_string(::getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(root.string());
        files->setSearchPaths({});
    }
    ~ResourceScratch() {
        fe::AutoreleasePool::current().drain();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        std::filesystem::remove_all(root);
    }
    // Writes a file under the root and returns its full path.
    std::string put(const std::string& relative, const std::string& content) {
        auto p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        fe::FileUtils::getInstance()->writeStringToFile(content, p.string());
        return p.string();
    }
    std::string put(const std::string& relative, const std::vector<unsigned char>& bytes) {
        return put(relative, std::string(bytes.begin(), bytes.end()));
    }

    std::filesystem::path root;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { _scratch = std::make_unique<ResourceScratch>(); }
    void TearDown() override { _scratch.reset(); }
    template <typename Content>
    std::string put(const std::string& relative, const Content& content) {
        return _scratch->put(relative, content);
    }
    const std::filesystem::path& rootPath() const { return _scratch->root; }

private:
    std::unique_ptr<ResourceScratch> _scratch;
};

}  // namespace fe::test
