/*
 * Builds autoreleased responses; a callback must retain one to keep it.
 */
#include "HttpResponse.h"

namespace fe {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return autoreleased(new HttpResponse(request));
}

}  // namespace fe
