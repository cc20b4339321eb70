// The check-in server of the daily wheel: GET checkin.php answers the server's current
// time in seconds since 1970 as decimal text. One log line per request on stdout.
//
//   checkin-server [--host ADDR] [--port N] [--fixed-time T]
//
// --port 0 (the default) takes a free port; the first line printed names the address.
// --fixed-time always answers T, so a test knows the day the game will see.
#include <httplib.h>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::optional<long long> fixedTime;
};

// Whole decimal text only: "12x", "", "-" and out-of-range values are refused.
std::optional<long long> parseNumber(const std::string& text, long long min, long long max) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    const long long value = std::stoll(text);
    if (value < min || value > max) return std::nullopt;
    return value;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "checkin-server: %s\nusage: checkin-server [--host ADDR] [--port N] "
                 "[--fixed-time T]\n",
                 why);
    return 2;
}

std::optional<Options> parse(int argc, char** argv, int& status) {
    Options o;
    status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            usage("answers GET checkin.php with the current Unix time");
            return std::nullopt;
        }
        if (flag != "--host" && flag != "--port" && flag != "--fixed-time") {
            status = usage(("unknown option " + flag).c_str());
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            status = usage((flag + " needs a value").c_str());
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (flag == "--host") {
            o.host = value;
        } else if (flag == "--port") {
            auto port = parseNumber(value, 0, 65535);
            if (!port) {
                status = usage(("--port: bad port '" + value + "'").c_str());
                return std::nullopt;
            }
            o.port = static_cast<int>(*port);
        } else {
            auto t = parseNumber(value, 0, 253402300799LL);  // up to the end of year 9999
            if (!t) {
                status = usage(("--fixed-time: bad time '" + value + "'").c_str());
                return std::nullopt;
            }
            o.fixedTime = t;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    std::optional<Options> options = parse(argc, argv, status);
    if (!options) return status;

    // The signals are taken by one waiting thread, so stopping the server happens in
    // ordinary code rather than in a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get(R"((.*/)?checkin\.php)", [&](const httplib::Request&, httplib::Response& r) {
        const long long now =
            options->fixedTime ? *options->fixedTime : static_cast<long long>(std::time(nullptr));
        r.set_content(std::to_string(now), "text/plain");
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s %d %s from %s\n", req.method.c_str(), req.path.c_str(), res.status,
                    res.body.size() <= 20 ? res.body.c_str() : "-", req.remote_addr.c_str());
        std::fflush(stdout);
    });

    const int port = options->port == 0
                         ? server.bind_to_any_port(options->host)
                         : (server.bind_to_port(options->host, options->port) ? options->port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "checkin-server: cannot listen on %s port %d\n", options->host.c_str(),
                     options->port);
        return 1;
    }
    std::printf("checkin-server: listening on http://%s:%d/\n", options->host.c_str(), port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::printf("checkin-server: stopping on signal %d\n", signal);
        std::fflush(stdout);
        server.stop();
    });
    server.listen_after_bind();
    // A server that ended on its own still lets the waiting thread go.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
