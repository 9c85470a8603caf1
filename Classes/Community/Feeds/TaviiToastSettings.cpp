/*
 * Holds the one shared settings object, created on first request and kept afterwards.
 */
#include "TaviiToastSettings.h"

std::shared_ptr<TaviiToastSettings> TaviiToastSettings::getSharedSettings() {
  static const auto shared = std::make_shared<TaviiToastSettings>();
  return shared;
}

// Assigns into the existing object, so pointers already handed out see the defaults too.
void TaviiToastSettings::reset(TestResetKey) { *getSharedSettings() = TaviiToastSettings(); }
