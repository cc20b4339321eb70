#pragma once
#include "../platform/ShellCommand.h"
#include "ScopedTempDir.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

// Openbox on a virtual display, as a player's desktop has a window manager: it frames
// the windows, places them and makes a fullscreen window as large as the screen, which
// a bare X server leaves to nobody. Its settings and caches stay in a folder of its own,
// away from the user's. Gone with the object.
class WindowManager {
public:
    static constexpr const char* kProgram = "openbox";

    // Whether the window manager (and xprop, to see it is up) can run here at all.
    static bool isInstalled() { return onPath(kProgram) && onPath("xprop"); }

    explicit WindowManager(const std::string& display) : _display(display) {
        _pid = fork();
        if (_pid == 0) {
            for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                setenv(v, _home.path().c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execlp(kProgram, kProgram, "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (_pid > 0) _up = waitUntilManaging();
    }
    ~WindowManager() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it manages the display's windows now.
    bool isUp() const { return _up; }

private:
    static bool onPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');)
            if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        return false;
    }

    // A window manager that runs names its check window on the root window; before that
    // a new window would be mapped unmanaged. A loaded machine may take its time: the
    // wait ends early only when the manager itself has gone.
    bool waitUntilManaging() {
        const std::string ask =
            "xprop -display " + _display + " -root -notype _NET_SUPPORTING_WM_CHECK";
        for (int attempt = 0; attempt < 1200; ++attempt) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                return false;
            }
            if (runShell(ask).output.find("window id #") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string _display;
    ScopedTempDir _home;
    pid_t _pid = -1;
    bool _up = false;
};
