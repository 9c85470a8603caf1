#pragma once
// The application's shared request manager (the application delegate's `manager`): form-encoded requests, any
// 2xx reply accepted with its raw bytes handed to the success block (callers parse JSON themselves), blocks on
// the main queue, no base address. Made once, on first use; main thread only, as every HTTP client. Each call
// of shared() gives it the saved login's token (VLHTTPTool::attachUserToken), so a request sent through what it
// returns acts for the user logged in then.

#include "Network/HTTPClient.h"

#include <memory>

class VLRequestManager {
public:
  VLRequestManager() = delete;

  static const std::shared_ptr<HTTPClient>& shared();
};
