#include "VLWhetherReachableModel.h"

#include "Shell/AppDelegate.h"
#include "Shell/Reachability.h"

#include "UIKit/UIApplication.h"

bool VLWhetherReachableModel::whetherReachable() {
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication().delegate());
  if (!delegate || !delegate->reach()) return false;
  const int status = delegate->reach()->currentReachabilityStatus();
  return status >= Reachability::ReachableViaWiFi && status <= Reachability::ReachableVia4G;
}
