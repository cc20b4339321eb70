#pragma once
// The shipped check-in server (tools/checkin-server), started for one test on a free
// loopback port with a fixed time, and stopped with SIGTERM as a person would.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

class CheckinServerProcess {
public:
    explicit CheckinServerProcess(std::time_t fixedTime) {
        int out[2];
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string t = std::to_string(fixedTime);
            execl(FE_CHECKIN_SERVER, FE_CHECKIN_SERVER, "--port", "0", "--fixed-time", t.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        _out = fdopen(out[0], "r");
        char line[256] = {};
        if (_out && std::fgets(line, sizeof line, _out)) _firstLine = line;
        const auto at = _firstLine.find("http://");
        if (at != std::string::npos) _url = _firstLine.substr(at, _firstLine.find('\n') - at);
    }
    // Stops the server and returns its exit status and what it printed after starting.
    std::pair<int, std::string> stop() {
        if (_pid <= 0) return {-1, ""};
        kill(_pid, SIGTERM);
        std::string rest;
        char buf[512];
        for (size_t n; _out && (n = std::fread(buf, 1, sizeof buf, _out)) > 0;) rest.append(buf, n);
        int raw = 0;
        waitpid(_pid, &raw, 0);
        _pid = -1;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, rest};
    }
    ~CheckinServerProcess() {
        stop();
        if (_out) std::fclose(_out);
    }
    const std::string& url() const { return _url; }

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
    std::string _firstLine, _url;
};
