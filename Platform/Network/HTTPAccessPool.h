#pragma once
// The main thread's one connection pool (one network access manager, as Qt intends), shared by every HTTP client,
// URL connection and picture download of the program. A manager holds a thread, sockets and pipes of its own: a
// pool per request made hundreds at once (a discussion's member cards) and ran the program out of open files.
// Screens' requests go ahead of pictures waiting for a connection (HTTPExchangeRequest::background).

#include <memory>

class HTTPAccess;
class NetAccessBackend;

class HTTPAccessPool {
public:
  HTTPAccessPool() = delete;

  // Made from `backend` at the first call and kept for the run. Main thread only (checked).
  static const std::shared_ptr<HTTPAccess>& mainThread(NetAccessBackend& backend);
};
