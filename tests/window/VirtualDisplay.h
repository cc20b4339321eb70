#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <string>

// A virtual X server (Xvfb) of its own for one test, on a display number the server
// picks itself, so tests running side by side never share one. Gone with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const char* screen = "1280x1024x24") {
        // Servers started at the same moment can settle on the same display number; one
        // start at a time, until the server takes clients, keeps each test on its own.
        const int lock = open("/tmp/fondelia-xvfb.lock", O_CREAT | O_RDWR, 0666);
        if (lock >= 0) flock(lock, LOCK_EX);
        start(screen);
        if (lock >= 0) close(lock);
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or "" when no server could be started (is the xvfb package installed?).
    const std::string& name() const { return _name; }

private:
    void start(const char* screen) {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        ssize_t n = _pid > 0 ? read(fds[0], number, sizeof number - 1) : 0;
        close(fds[0]);
        if (n > 0) _name = ":" + std::string(number, number + n - (number[n - 1] == '\n'));
        // On a loaded machine a client may come before the server takes connections; the
        // program would then fall back to no display at all.
        if (!_name.empty() && !acceptsClients()) _name.clear();
    }

    bool acceptsClients() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s",
                      _name.c_str() + 1);
        for (int attempt = 0; attempt < 200; ++attempt) {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            bool ok =
                fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) close(fd);
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t _pid = -1;
    std::string _name;
};
