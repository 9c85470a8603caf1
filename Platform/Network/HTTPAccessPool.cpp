#include "HTTPAccessPool.h"

#include "Foundation/DebugCheck.h"
#include "NetAccessBackend.h"

const std::shared_ptr<HTTPAccess>& HTTPAccessPool::mainThread(NetAccessBackend& backend) {
  VL_DCHECK_MAIN_THREAD();
  // Never destroyed: requests in flight at the end of the run still name it.
  static auto* pool = new std::shared_ptr<HTTPAccess>(backend.makeHTTPAccess());
  return *pool;
}
