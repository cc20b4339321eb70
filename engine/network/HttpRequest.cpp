#include "HttpRequest.h"

namespace fe {

HttpRequest* HttpRequest::create() {
    return autoreleased(new HttpRequest());
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    _target = target;
    _selector = selector;
    _callback = nullptr;
}

void HttpRequest::setResponseCallback(Callback callback) {
    _target = nullptr;
    _selector = nullptr;
    _callback = std::move(callback);
}

void HttpRequest::runCallback(HttpClient* client, HttpResponse* response) {
    // Take the callback out first: it may set a new one or drop the last reference.
    RefPtr<Ref> target = std::move(_target);
    SEL_HttpResponse selector = std::exchange(_selector, nullptr);
    Callback callback = std::move(_callback);
    _callback = nullptr;
    if (target && selector) (target.get()->*selector)(client, response);
    if (callback) callback(client, response);
}

}  // namespace fe
