#include "AutoreleasePool.h"
#include "CapturedLog.h"
#include "HttpClient.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "MainThreadQueue.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A listening socket on the loopback address that the test drives by hand.
class RawServer {
public:
    RawServer() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        listen(_fd, 4);
    }
    ~RawServer() {
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) close(_fd);
    }
    int port() const { return _port; }
    // Answers the first connection with bytes that are not HTTP, then hangs up.
    void answerWithGarbage() {
        _thread = std::thread([this] {
            int c = accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[1024];
            (void)!read(c, buf, sizeof buf);
            const char garbage[] = "\x01\x02 this is not a web server \xff\xfe\r\n\r\n";
            (void)!write(c, garbage, sizeof garbage - 1);
            close(c);
        });
    }
    // Closing the socket leaves a port where nothing listens.
    void closeNow() {
        close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
    int _port = 0;
    std::thread _thread;
};

class WebServer {
public:
    WebServer() {
        _server.Get("/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("1394000000", "text/plain");
        });
        _server.Get("/fail", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("internal error", "text/plain");
        });
        _server.Get("/empty",
                    [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
        _server.Get("/binary", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x00\xff\x10garbage\x00", 11), "application/octet-stream");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(100 * 1024, 'x'), "text/plain");
        });
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain",
                                           [](size_t offset, httplib::DataSink& sink) {
                                               std::string chunk(8192, 'y');
                                               sink.write(chunk.data(), chunk.size());
                                               if (offset > 200 * 1024) sink.done();
                                               return true;
                                           });
        });
        _server.Get("/loop",
                    [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        _server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file:///etc/passwd");
        });
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("/checkin.php");
        });
        _server.set_keep_alive_max_count(1);  // so stop() need not wait out idle connections
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~WebServer() {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

struct Answer {
    long code = -1;
    bool succeed = false;
    std::string error;
    std::string body;
    std::thread::id thread;
};

// Sends a GET and runs the main-thread queue until its callback has run.
std::optional<Answer> fetch(const std::string& url, std::chrono::milliseconds limit = 5000ms) {
    std::optional<Answer> answer;
    auto* request = fe::HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback([&](fe::HttpClient*, fe::HttpResponse* r) {
        answer = Answer{r->getResponseCode(), r->isSucceed(), r->getErrorBuffer(),
                        r->getResponseText(), std::this_thread::get_id()};
    });
    fe::HttpClient::getInstance()->send(request);
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        fe::MainThreadQueue::drain();
        std::this_thread::sleep_for(2ms);
    }
    fe::AutoreleasePool::current().drain();
    return answer;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* client = fe::HttpClient::getInstance();
        client->setTimeoutForConnect(2);
        client->setTimeoutForRead(1);
        client->setBodyLimit(fe::HttpClient::kDefaultBodyLimit);
    }
    CapturedLog log;
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadWithCodeAndBody) {
    WebServer server;
    auto a = fetch(server.url("/checkin.php"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->code, 200);
    EXPECT_TRUE(a->succeed);
    EXPECT_EQ(a->error, "");
    EXPECT_EQ(a->body, "1394000000");
    EXPECT_EQ(a->thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, EachKindOfBadAnswerFailsWithAReason) {
    WebServer server;
    struct Case {
        const char* path;
        long code;
        bool succeed;
        const char* errorPart;
        std::string body;
    };
    const Case cases[] = {
        {"/fail", 500, false, "HTTP status 500", "internal error"},
        {"/empty", 200, true, "", ""},
        {"/binary", 200, true, "", std::string("\x00\xff\x10garbage\x00", 11)},
        {"/big", 200, false, "larger than 65536 bytes", ""},
        {"/big-chunked", 200, false, "larger than 65536 bytes", ""},
        {"/loop", 302, false, "redirect", ""},
        {"/to-file", 302, false, "", ""},
        {"/moved", 200, true, "", "1394000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto a = fetch(server.url(c.path));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->code, c.code);
        EXPECT_EQ(a->succeed, c.succeed);
        EXPECT_NE(a->error.find(c.errorPart), std::string::npos) << a->error;
        EXPECT_EQ(a->succeed, a->error.empty());
        EXPECT_TRUE(a->body == c.body) << a->body.size() << " bytes";
    }
}

TEST_F(HttpClientTest, AServerThatSpeaksNoHttpFails) {
    RawServer raw;
    raw.answerWithGarbage();
    auto a = fetch("http://127.0.0.1:" + std::to_string(raw.port()) + "/checkin.php");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->succeed);
    EXPECT_FALSE(a->error.empty());
    EXPECT_TRUE(log.contains("HttpClient: GET"));
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    RawServer silent;  // listens, accepts into the backlog, never reads or writes
    auto start = std::chrono::steady_clock::now();
    auto a = fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/checkin.php");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->succeed);
    EXPECT_EQ(a->code, 0);
    EXPECT_NE(a->error.find("imed out"), std::string::npos) << a->error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(HttpClientTest, ARefusedConnectionFailsAndItsLogLineKeepsCredentialsOut) {
    RawServer closed;
    closed.closeNow();
    const std::string port = std::to_string(closed.port());
    auto a = fetch("http://game:s3cret@127.0.0.1:" + port + "/checkin.php?token=t0ken#x");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->succeed);
    EXPECT_EQ(a->code, 0);
    EXPECT_FALSE(a->error.empty());
    EXPECT_TRUE(log.contains("GET http://127.0.0.1:" + port + "/checkin.php failed"));
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_FALSE(log.contains("t0ken"));
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "/checkin.php"}) {
        SCOPED_TRACE(url);
        auto a = fetch(url);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->succeed);
        EXPECT_EQ(a->error, "only http and https addresses are fetched");
    }
}

// A throwaway self-signed certificate for 127.0.0.1, made afresh for each run: no key
// lives in the sources.
struct SelfSignedCertificate {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SelfSignedCertificate() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TEST_F(HttpClientTest, AnHttpsServerWhoseCertificateNobodyVouchesForIsRefused) {
    SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.key && certificate.cert);
    httplib::SSLServer server(certificate.cert, certificate.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/checkin.php", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("1394000000", "text/plain");
    });
    server.set_keep_alive_max_count(1);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    auto a = fetch("https://127.0.0.1:" + std::to_string(port) + "/checkin.php");
    server.stop();
    thread.join();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->succeed);
    EXPECT_EQ(a->body, "");
    EXPECT_NE(a->error.find("certificate"), std::string::npos) << a->error;
}

class Waiter : public fe::Ref {
public:
    static Waiter* create() { return fe::autoreleased(new Waiter()); }
    void onAnswer(fe::HttpClient*, fe::HttpResponse* response) {
        ++answers;
        body = response->getResponseText();
        sawRequest = response->getHttpRequest() != nullptr;
    }
    static inline int answers = 0;
    static inline std::string body;
    static inline bool sawRequest = false;
};

TEST_F(HttpClientTest, TheRequestKeepsItsTargetAliveUntilTheAnswerIsHandled) {
    WebServer server;
    auto before = fe::Ref::liveCount();
    Waiter::answers = 0;
    {
        auto* request = fe::HttpRequest::create();
        request->setUrl(server.url("/checkin.php"));
        request->setResponseCallback(Waiter::create(), &Waiter::onAnswer);
        fe::HttpClient::getInstance()->send(request);
    }
    // The frame ends: the waiter's only owner is now the request.
    fe::AutoreleasePool::current().drain();
    EXPECT_GT(fe::Ref::liveCount(), before);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Waiter::answers == 0 && std::chrono::steady_clock::now() < deadline) {
        fe::MainThreadQueue::drain();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(Waiter::answers, 1);
    EXPECT_EQ(Waiter::body, "1394000000");
    EXPECT_TRUE(Waiter::sawRequest);
    fe::AutoreleasePool::current().drain();
    EXPECT_EQ(fe::Ref::liveCount(), before);
    EXPECT_EQ(fe::HttpClient::getInstance()->pendingCount(), 0);
}

// Exiting while a transfer waits must neither hang in the worker nor run a callback on
// a half-destroyed process. The death test re-runs this binary for the child, so the
// client there starts fresh whatever the tests before it did.
TEST(HttpClientExit, ExitingWithARequestInFlightIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RawServer silent;
    std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/checkin.php";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            fe::HttpClient::getInstance()->setTimeoutForRead(30);
            auto* request = fe::HttpRequest::create();
            request->setUrl(url);
            // A callback run during exit would change the exit status.
            request->setResponseCallback([](fe::HttpClient*, fe::HttpResponse*) { _exit(3); });
            fe::HttpClient::getInstance()->send(request);
            std::this_thread::sleep_for(200ms);  // the transfer is under way
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

}  // namespace
