/*
 * Fetches addresses in the background and reports back through the main thread's queue. send()
 * copies the current settings into a Job, queues it under the mutex and wakes the worker, which
 * drives the transfers through one curl multi handle. Both refused sends and ended transfers go
 * through finish(), which posts a closure that builds the response, runs the callback and releases
 * the request. The mutex guards the incoming and abandoned lists; _pending changes only in send()
 * and in that closure.
 */
#include "HttpClient.h"

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "Log.h"
#include "MainThreadQueue.h"
#include "WebAddress.h"

#include <curl/curl.h>

#include <cstdlib>
#include <map>

namespace fe {

// State of one transfer. Curl holds raw pointers to the Job and its error buffer, so the Job must
// outlive its easy handle; moving the unique_ptr leaves those addresses unchanged.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // retained by send(), released on the main thread
    std::string url;
    long connectMs = 0;
    long totalMs = 0;
    size_t bodyLimit = 0;
    int maxRedirects = 0;
    CURL* easy = nullptr;
    std::vector<char> body;
    bool overLimit = false;
    char error[CURL_ERROR_SIZE] = {};
};

namespace {

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<HttpClient::Job*>(user);
    size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole: with 65000 bytes held, a limit of 65536
    // and 1000 arriving, nothing is added.
    if (job->body.size() + bytes > job->bodyLimit) {
        job->overLimit = true;
        return 0;  // makes curl stop with a write error
    }
    job->body.insert(job->body.end(), data, data + bytes);
    return bytes;
}

CURL* makeEasy(HttpClient::Job* job) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 redirects are not followed, so a 3xx answer ends as a failed HTTP status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, job->maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(job->maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job->connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job->totalMs);
    // This stops a body whose announced size is too large; collectBody catches those that announce
    // none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->bodyLimit));
    // Curl must not use signals for its timeouts in a process with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job);
    return easy;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // Never deleted: a completion may still be queued while the process exits.
    static HttpClient* instance = [] {
        auto* client = new HttpClient();
        // Exit handlers and static destructors run in reverse order, so statics completed before
        // this registration outlive the worker.
        std::atexit([] { getInstance()->stopWorker(); });
        return client;
    }();
    return instance;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send without a request");
        return;
    }
    // The retain and the count are undone in the closure that finish() posts, so the early exits
    // below must go through it too.
    request->retain();
    ++_pending;
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = request->getUrl();
    // Copied here so that the worker never reads settings the main thread may be changing.
    job->connectMs = _connectMs;
    job->totalMs = _totalMs;
    job->bodyLimit = _bodyLimit;
    job->maxRedirects = _maxRedirects;
    if (!isWebAddress(job->url)) {
        finish(job.get(), 0, false, "only http and https addresses are fetched", {});
        return;
    }
    if (!_multi || _stopping) {
        finish(job.get(), 0, false, "the web client is not running", {});
        return;
    }
    startWorker();
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(job));
    }
    // A wakeup sent before the worker starts polling still ends its next poll, so the new job does
    // not wait out the timeout.
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpClient::startWorker() {
    if (!_worker.joinable()) _worker = std::thread([this] { run(); });
}

void HttpClient::stopWorker() {
    _stopping = true;
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    if (_worker.joinable()) _worker.join();
}

// Worker thread: nothing here touches reference counts or the log.
void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(_multi);
    std::map<CURL*, std::unique_ptr<Job>> active;
    while (!_stopping) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            // The lock covers only the swap; setting up transfers outside it keeps send() from
            // waiting.
            std::lock_guard lock(_mutex);
            fresh.swap(_incoming);
        }
        for (auto& job : fresh) {
            job->easy = makeEasy(job.get());
            if (!job->easy || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                if (job->easy) curl_easy_cleanup(job->easy);
                finish(job.get(), 0, false, "cannot start the transfer", {});
                continue;
            }
            // The key is read before job is emptied, because std::move is only a cast and
            // ownership passes in the assignment.
            active[job->easy] = std::move(job);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message does not survive removal of its handle, so its fields are copied out
            // first.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            active.erase(it);
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            job->easy = nullptr;

            // Tested first because an oversized body also ends in a curl error, even when the
            // status is 200.
            if (job->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
                finish(job.get(), code, false,
                       "the answer is larger than " + std::to_string(job->bodyLimit) + " bytes",
                       {});
            } else if (result != CURLE_OK) {
                std::string error = job->error[0] ? job->error : curl_easy_strerror(result);
                finish(job.get(), code, false, error, {});
            } else if (code < 200 || code > 299) {
                // The body is kept here, so a callback can still read the text of a 404 answer.
                finish(job.get(), code, false, "HTTP status " + std::to_string(code),
                       std::move(job->body));
            } else {
                finish(job.get(), code, true, "", std::move(job->body));
            }
        }
        // Sleeps until there is socket activity, a wakeup or a timeout of at most 1000 ms, then
        // checks _stopping again.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping at exit: drop the transfers, keep their requests reachable, run no callbacks.
    std::lock_guard lock(_mutex);
    for (auto& [easy, job] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        job->easy = nullptr;
        _abandoned.push_back(std::move(job));
    }
    for (auto& job : _incoming) _abandoned.push_back(std::move(job));
    _incoming.clear();
}

// Runs on the main thread from send() or on the worker from run(). The closure owns copies of what
// it needs, because the Job may be destroyed as soon as this returns.
void HttpClient::finish(Job* job, long code, bool ok, std::string error, std::vector<char> body) {
    HttpRequest* request = job->request;
    job->request = nullptr;
    MainThreadQueue::post(
        [this, request, code, ok, error = std::move(error), body = std::move(body)]() mutable {
            HttpResponse* response = HttpResponse::create(request);
            response->setResponseCode(code);
            response->setSucceed(ok);
            response->setErrorBuffer(error);
            response->setResponseData(std::move(body));
            if (!ok)
                log("HttpClient: GET %s failed: %s", addressForLog(request->getUrl()).c_str(),
                    error.c_str());
            // Lowered before the callback runs, so a callback that reads pendingCount() does not
            // count its own request.
            --_pending;
            request->runCallback(this, response);
            // Gives back the reference taken in send(); the response still holds its own.
            request->release();
        });
}

}  // namespace fe
