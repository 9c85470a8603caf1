#pragma once
// The phone's error object: a domain, a code and a user-info dictionary whose "NSLocalizedDescription" says what
// went wrong. Failures travel as these values to error blocks; a default-constructed one means "no error".

#include <QString>
#include <QVariantMap>

// Domains and user-info keys under the phone's names.
inline const QString NSURLErrorDomain = QStringLiteral("NSURLErrorDomain");
inline const QString NSCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
inline const QString NSLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
inline const QString NSURLErrorFailingURLStringErrorKey = QStringLiteral("NSErrorFailingURLStringKey");
inline const QString NSDebugDescriptionErrorKey = QStringLiteral("NSDebugDescription");

// URL loading error codes, the phone's values.
inline constexpr qint64 NSURLErrorUnknown = -1;
inline constexpr qint64 NSURLErrorCancelled = -999;
inline constexpr qint64 NSURLErrorBadURL = -1000;
inline constexpr qint64 NSURLErrorTimedOut = -1001;
inline constexpr qint64 NSURLErrorUnsupportedURL = -1002;
inline constexpr qint64 NSURLErrorCannotFindHost = -1003;
inline constexpr qint64 NSURLErrorCannotConnectToHost = -1004;
inline constexpr qint64 NSURLErrorNetworkConnectionLost = -1005;
inline constexpr qint64 NSURLErrorNotConnectedToInternet = -1009;
inline constexpr qint64 NSURLErrorBadServerResponse = -1011;
inline constexpr qint64 NSURLErrorUserCancelledAuthentication = -1012;
inline constexpr qint64 NSURLErrorCannotDecodeContentData = -1016;
inline constexpr qint64 NSURLErrorCannotParseResponse = -1017;
inline constexpr qint64 NSURLErrorSecureConnectionFailed = -1200;
// The JSON reader's "data is not in the correct format".
inline constexpr qint64 NSPropertyListReadCorruptError = 3840;

class NSError {
public:
  NSError() = default;
  NSError(const QString& domain, qint64 code, const QVariantMap& userInfo = {});
  static NSError errorWithDomain(const QString& domain, qint64 code, const QVariantMap& userInfo = {});
  // Shorthand for the common case of a domain, a code and a description.
  static NSError withDescription(const QString& domain, qint64 code, const QString& description);

  bool isNull() const { return domain_.isEmpty(); }
  const QString& domain() const { return domain_; }
  qint64 code() const { return code_; }
  const QVariantMap& userInfo() const { return userInfo_; }
  // The user-info description, or the phone's generic sentence naming domain and code.
  QString localizedDescription() const;

  bool operator==(const NSError& other) const;

private:
  QString domain_;
  qint64 code_ = 0;
  QVariantMap userInfo_;
};
