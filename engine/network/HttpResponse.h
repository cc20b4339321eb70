#pragma once
#include "HttpRequest.h"
#include "Ref.h"
#include "RefPtr.h"

#include <string>
#include <vector>

namespace fe {

// What came back for one request; handed to its callback on the main thread.
class HttpResponse : public Ref {
public:
    // Returns an autoreleased response that retains its request.
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // The HTTP status, 0 when no answer came.
    long getResponseCode() const { return _responseCode; }
    // True only for a complete answer with a 2xx status.
    bool isSucceed() const { return _succeed; }
    // Why the request failed; empty on success.
    const std::string& getErrorBuffer() const { return _errorBuffer; }
    // The body bytes; empty when the request failed for want of an answer or the body
    // was over the client's limit.
    const std::vector<char>& getResponseData() const { return _data; }
    std::string getResponseText() const { return std::string(_data.begin(), _data.end()); }

    void setResponseCode(long code) { _responseCode = code; }
    void setSucceed(bool succeed) { _succeed = succeed; }
    void setErrorBuffer(const std::string& text) { _errorBuffer = text; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }

private:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    RefPtr<HttpRequest> _request;
    long _responseCode = 0;
    bool _succeed = false;
    std::string _errorBuffer;
    std::vector<char> _data;
};

}  // namespace fe
