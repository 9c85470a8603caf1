#include "VLWhetherReachableModel.h"

#include "Shell/AppDelegate.h"
#include "Shell/Reachability.h"

bool VLWhetherReachableModel::whetherReachable() {
  const auto delegate = AppDelegate::shared();
  if (!delegate || !delegate->reach()) return false;
  const int status = delegate->reach()->currentReachabilityStatus();
  return status >= Reachability::ReachableViaWiFi && status <= Reachability::ReachableVia4G;
}
