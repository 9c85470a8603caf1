/*
 * Keeps one login record for the whole process, built on the first call and shared by reference.
 */
#include "ZelLoginInfo.h"

ZelLoginInfo& ZelLoginInfo::shareLoginInfo() {
  static ZelLoginInfo info;
  return info;
}
