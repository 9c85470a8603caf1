#pragma once
// A GET that blocks its caller until the answer is in or its time-out passes: the phone's synchronous URL
// loading, used by the start-up server probe (5.0 s), the avatar fetch after a login and image loads on a
// background queue.
//
// The exchange runs on a thread of its own while the caller waits, so nothing else runs on the calling thread in
// the meantime (no timer, no other request's block), as on the phone. The time-out is real time. Any HTTP answer
// counts as an answer whatever its status: callers look at the body. Only http and https addresses are fetched
// (WebAddress); any other fails with NSURLErrorUnsupportedURL. Callable from any thread.

#include "Foundation/NSError.h"
#include "HTTPResponse.h"

#include <QByteArray>
#include <QUrl>
#include <optional>

class SynchronousRequest {
public:
  struct Result {
    QByteArray data;
    HTTPResponse response;
    std::optional<NSError> error;
    bool succeeded() const { return !error.has_value(); }
  };

  static constexpr double kDefaultTimeoutInterval = 60.0;

  static Result sendSynchronousRequest(const QUrl& url, double timeoutInterval = kDefaultTimeoutInterval);
  // The body of a 2xx answer, or nothing (the phone's data-with-contents-of-URL).
  static std::optional<QByteArray> dataWithContentsOfURL(const QUrl& url);
};
