/*
 * Builds error values from a domain, a code and a user-info map, compares them by all three and
 * words them for display.
 */
#include "NSError.h"

NSError::NSError(const QString& domain, qint64 code, const QVariantMap& userInfo)
    : domain_(domain), code_(code), userInfo_(userInfo) {}

NSError NSError::errorWithDomain(const QString& domain, qint64 code, const QVariantMap& userInfo) {
  return NSError(domain, code, userInfo);
}

NSError NSError::withDescription(const QString& domain, qint64 code, const QString& description) {
  return NSError(domain, code, {{NSLocalizedDescriptionKey, description}});
}

QString NSError::localizedDescription() const {
  const QString described = userInfo_.value(NSLocalizedDescriptionKey).toString();
  // A missing or empty description falls through to the generic sentence; domain "X" with code 5
  // ends in "(X error 5.)".
  if (!described.isEmpty()) return described;
  return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(domain_).arg(code_);
}

bool NSError::operator==(const NSError& other) const {
  return domain_ == other.domain_ && code_ == other.code_ && userInfo_ == other.userInfo_;
}
