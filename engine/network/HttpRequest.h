#pragma once
#include "Ref.h"
#include "RefPtr.h"

#include <functional>
#include <string>

namespace fe {

class HttpClient;
class HttpResponse;

// A member function of the object that waits for an answer.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

// One request for HttpClient::send. Main thread only.
class HttpRequest : public Ref {
public:
    enum class Type { Get };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    // Returns an autoreleased request with no address and no callback.
    static HttpRequest* create();

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }

    // The request retains target until its completion has run, so an answer that comes
    // after the target left the screen still finds it alive.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    template <typename T>
    void setResponseCallback(T* target, void (T::*selector)(HttpClient*, HttpResponse*)) {
        setResponseCallback(static_cast<Ref*>(target), static_cast<SEL_HttpResponse>(selector));
    }
    // The alternative to a target: whatever the function captures is the caller's affair.
    void setResponseCallback(Callback callback);
    Ref* getTarget() const { return _target.get(); }

    // Runs the callback once, then lets the target go. Called by HttpClient.
    void runCallback(HttpClient* client, HttpResponse* response);

private:
    HttpRequest() = default;

    std::string _url;
    std::string _tag;
    Type _type = Type::Get;
    RefPtr<Ref> _target;
    SEL_HttpResponse _selector = nullptr;
    Callback _callback;
};

}  // namespace fe
