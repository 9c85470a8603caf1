#pragma once
// The application's shared request manager (the application delegate's `manager`): form-encoded requests, any
// 2xx reply accepted with its raw bytes handed to the success block (callers parse JSON themselves), blocks on
// the main queue, no base address. Made once, on first use; main thread only, as every HTTP client. A request
// that acts for the user goes out through VLHTTPTool::sendWithUserToken, which gives it the saved login's token
// once that may go out.

#include "Network/HTTPClient.h"

#include <memory>

class VLRequestManager {
public:
  VLRequestManager() = delete;

  static const std::shared_ptr<HTTPClient>& shared();
};
