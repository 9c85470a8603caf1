/*
 * Builds and recognises community errors; a match needs both the domain and the code, since other
 * domains may use equal numbers.
 */
#include "Kits/CommunityError.h"

NSError CommunityError::make(CommunityErrorCode code, const QString& description) {
  return NSError::withDescription(CommunityErrorDomain, static_cast<int>(code), description);
}

bool CommunityError::is(const NSError& error, CommunityErrorCode code) {
  return error.domain() == CommunityErrorDomain && error.code() == static_cast<int>(code);
}
