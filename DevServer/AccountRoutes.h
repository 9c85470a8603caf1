#pragma once
// Sample accounts of the content server: the phone login, the WeChat, QQ and Sina Weibo account login, the
// number check, SMS codes, registration, the first profile, the password reset and the password change.
// Phone account: "13800138000" with the password "vorla123". Each platform identity (the platform and its user's
// id there) logs in to an account of its own, made at its first login; the sample platform user is the QQ user
// kSamplePlatformId. An empty open id or token is refused. The automatic login of a stored platform account names
// only the open id: it is taken only with a live token of that identity's account. The SMS code of a number is its
// last four digits. A number registered while the server runs logs in with its password until the server stops.
// Per-user state lives in memory only.
// A profile saved through "/user/updateInfo" is what the next login answers; its photo becomes the user's
// portrait, served at an address of its own wherever the user's photo is answered (photoUrl).
// Also the school search over a list of sample schools (a name containing the typed text; "大学" finds them
// all) and the privacy policy page "/PrivacyPolicy.html".
// A route that acts for a user, or reads what is only that user's, takes the user from the token of a login in the
// header field kUserTokenField, never from the path or body alone: a path or body naming anybody else is refused
// with the route's own failure answer, as is a request without a token the server issued. A login ends the
// user's earlier tokens, as do a password reset and a password change (whose reply gives the asking device a new
// "token"), and with them what was opened with them; a login or change that presents one of them carries over
// what that device opened.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

class AccountStore;
class DevServer;
struct DevServerRequest;

class AccountRoutes {
public:
  AccountRoutes() = delete;

  static inline const QString kSamplePhone = QStringLiteral("13800138000");
  static inline const QString kSamplePassword = QStringLiteral("vorla123");
  static constexpr qint64 kSampleUserId = 1001;
  static constexpr qint64 kPlatformUserId = 1002;
  // The platform identity of the sample platform user: the only login that reaches kPlatformUserId.
  static inline const QString kSamplePlatform = QStringLiteral("qq");
  static inline const QString kSamplePlatformId = QStringLiteral("vorla-xiaola");
  // The second sample account, for a second program against the same server.
  static inline const QString kSecondPhone = QStringLiteral("13800138001");
  static constexpr qint64 kSecondUserId = 1101;

  static inline const QByteArray kUserTokenField = "X-User-Token";

  // The accounts, for the routes that keep per-user state the login reply carries.
  static std::shared_ptr<AccountStore> install(DevServer& server);

  // The reply of POST <long base>/user/login for a JSON body (undefined when none came), against the sample
  // account or the given accounts. `presented` is the token the logging-in device sent in kUserTokenField: what
  // it opened with that token goes on under the new one (AccountStore::logIn).
  static QJsonObject loginReply(const QJsonValue& body, const QString& rootUrl);
  static QJsonObject loginReply(const QJsonValue& body, const QString& rootUrl, const AccountStore& accounts,
                                const QString& presented = {});
  // The reply of POST <short base>/user/thirdPart/register/<platform>/<openid>/<token>.
  static QJsonObject platformLoginReply(const QString& platform, const QString& openId, const QString& token,
                                        const QString& rootUrl, AccountStore& accounts,
                                        const QString& presented = {});
  // The reply of POST <short base>/user/thirdPart/login/<openid>, a platform account's automatic login: a login of
  // the account whose identity has that id, only for a device presenting one of that account's live tokens (the
  // path names no secret); anything else is refused.
  static QJsonObject storedPlatformLoginReply(const QString& openId, const QString& rootUrl,
                                              const AccountStore& accounts, const QString& presented);
  // The address of the user's portrait: the latest one the user uploaded (served under "/user/portrait/"), else a
  // sample user's drawn one; empty for a user with neither.
  static QString photoUrl(const AccountStore& accounts, qint64 userId, const QString& rootUrl);
  // The reply of GET <long base>/user/searchSchool/<text>.
  static QJsonObject searchSchoolReply(const QString& text);
  static QString privacyPolicyPage();
  // The user whose login token the request carries; nothing without one or for a token the server did not issue.
  static std::optional<qint64> caller(const DevServerRequest& request, const AccountStore& accounts);
  // The logged-out user of the program's paths and bodies: no route acts or keeps anything for it.
  static constexpr qint64 kNobody = -1;
  // The user a request that names `named` in its path or body acts for: that user when the request carries a
  // token of theirs, else kNobody, so that the route answers its own failure.
  static qint64 actingUser(const DevServerRequest& request, const AccountStore& accounts, qint64 named);
  // Whether a read of what is only a user's may answer for `named`: the logged-out user (no id above 0) reads
  // what everybody does; a user only with a token of their own.
  static bool mayRead(const DevServerRequest& request, const AccountStore& accounts, qint64 named);
  // The request's JSON body with its user field `field` (a number) replaced by the user the request acts for.
  static QJsonObject actingBody(const DevServerRequest& request, const AccountStore& accounts, const QString& field);

private:
  static void installRegistration(DevServer& server, const std::shared_ptr<AccountStore>& accounts);
  static void installProfile(DevServer& server, const std::shared_ptr<AccountStore>& accounts);
};
