#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fe {

class HttpRequest;

// Asynchronous GET on libcurl. One worker thread runs every transfer; each completion
// is posted to MainThreadQueue and runs its request's callback on the main thread.
// Only http and https are spoken, TLS peers are verified, redirects are limited and a
// body over the limit fails the request.
class HttpClient {
public:
    static constexpr size_t kDefaultBodyLimit = 64 * 1024;

    // The process-wide client. It lives until the process ends; at exit its worker is
    // stopped and joined, and requests still in flight are abandoned without a callback.
    static HttpClient* getInstance();

    // Main thread. Retains the request until its callback has run. A request that
    // cannot be sent (no request type GET, a scheme other than http/https) fails
    // through the same callback path, never synchronously.
    void send(HttpRequest* request);

    // Apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { _connectMs = seconds * 1000L; }
    int getTimeoutForConnect() const { return static_cast<int>(_connectMs / 1000); }
    // The whole transfer, answer included.
    void setTimeoutForRead(int seconds) { _totalMs = seconds * 1000L; }
    int getTimeoutForRead() const { return static_cast<int>(_totalMs / 1000); }
    void setBodyLimit(size_t bytes) { _bodyLimit = bytes; }
    void setMaxRedirects(int count) { _maxRedirects = count; }

    // Requests sent whose callback has not run yet.
    int pendingCount() const { return _pending; }

    struct Job;

private:
    HttpClient();
    void startWorker();
    void stopWorker();
    void run();
    void finish(Job* job, long code, bool ok, std::string error, std::vector<char> body);

    long _connectMs = 10000;
    long _totalMs = 30000;
    size_t _bodyLimit = kDefaultBodyLimit;
    int _maxRedirects = 3;
    int _pending = 0;

    void* _multi = nullptr;  // CURLM*
    std::mutex _mutex;
    std::vector<std::unique_ptr<Job>> _incoming;
    // Kept reachable after the worker stops: their targets may already be gone at exit.
    std::vector<std::unique_ptr<Job>> _abandoned;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

}  // namespace fe
