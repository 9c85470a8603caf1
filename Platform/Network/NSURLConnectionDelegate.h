#pragma once
// What a URL connection tells its delegate, on the main queue, never inside the call that started it and never
// after it was cancelled.

#include "Foundation/NSError.h"
#include "HTTPResponse.h"
#include "NSURLAuthenticationChallenge.h"

class NSURLConnection;

class NSURLConnectionDelegate {
public:
  virtual ~NSURLConnectionDelegate() = default;

  // Answer the challenge before returning (see NSURLAuthenticationChallenge).
  virtual void connectionWillSendRequestForAuthenticationChallenge(NSURLConnection& connection,
                                                                  NSURLAuthenticationChallenge& challenge) {}
  // Once, at the first response headers, whatever the status; the response carries no body.
  virtual void connectionDidReceiveResponse(NSURLConnection& connection, const HTTPResponse& response) {}
  // Once, when the connection fails (before a response, or while the body still loads after one that was not
  // cancelled): an NSURLErrorDomain error.
  virtual void connectionDidFailWithError(NSURLConnection& connection, const NSError& error) {}
};
