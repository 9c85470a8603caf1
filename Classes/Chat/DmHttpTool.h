#pragma once
// The contacts server's thin client: one request operation (1 POST with form fields, 2 GET with a query) under
// the server's base address (the setting "contactsServerURL"; by default the server root + "/contacts/"), and one
// operation per path that builds its parameters. Replies are accepted as JSON labelled "text/html" only (the
// server's convention); it interprets none of them.
//
// The session cookie is a credential: only its name=value pairs are kept, in the keychain under "UserCookies"
// for the current messaging user. A successful POST that has a success block stores the reply's cookie (a reply
// without one removes it); a GET never changes it; every request sends it.
//
// Callable from any thread: the request is sent from the main queue (once the launch lets the keychain be read)
// and both blocks run there, later. Either block may be missing.

#include "Foundation/NSError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class HTTPResponse;

class DmHttpTool {
public:
  using Success = std::function<void(const QJsonValue& reply)>;
  using Failure = std::function<void(const NSError& error)>;
  using Parameters = std::optional<QJsonObject>;

  static constexpr int kMethodPost = 1;
  static constexpr int kMethodGet = 2;
  static inline const QString kCookieService = QStringLiteral("UserCookies");
  static inline const QString kBaseSetting = QStringLiteral("contactsServerURL");

  DmHttpTool() = delete;

  static QUrl baseURL();
  static void requestWihtMethod(int method, const QString& url, const Parameters& params, Success success,
                                Failure failure);

  static void loginWithEmail(const QString& email, const QString& password, int env, Success success,
                             Failure failure);
  static void registerWithEmail(const QString& email, const QString& mobile, const QString& userName,
                                const QString& password, Success success, Failure failure);
  static void getTokenSuccess(Success success, Failure failure);
  static void getFriendsSuccess(Success success, Failure failure);
  static void getAllGroupsSuccess(Success success, Failure failure);
  static void getMyGroupsSuccess(Success success, Failure failure);
  static void getGroupByID(const QString& groupId, Success success, Failure failure);
  static void createGroupWithName(const QString& name, Success success, Failure failure);
  static void joinGroupByID(qint64 groupId, Success success, Failure failure);
  static void quitGroupByID(qint64 groupId, Success success, Failure failure);
  static void updateGroupByID(qint64 groupId, const QString& groupName, const QString& groupIntroduce,
                              Success success, Failure failure);
  static void getFriendListFromServerSuccess(Success success, Failure failure);
  static void searchFriendListByEmail(const QString& email, Success success, Failure failure);
  static void searchFriendListByName(const QString& name, Success success, Failure failure);
  static void requestFriend(const QString& userId, Success success, Failure failure);
  static void processRequestFriend(const QString& userId, bool isAccess, Success success, Failure failure);
  static void deleteFriend(const QString& userId, Success success, Failure failure);
  static void getUserById(const QString& userId, Success success, Failure failure);
  static void updateName(const QString& userName, Success success, Failure failure);

  // The friend request's message: "Request_Friends_extra" of the kit's string table "ImkitKit".
  static QString requestFriendMessage();

  // The cookie kept for a messaging user (the current one when empty); removing it is the sign-out.
  static QString storedCookie(const QString& userId = {});
  static void removeCookie(const QString& userId);
  // The name=value pairs of a reply's Set-Cookie fields, joined with "; " (empty when it has none).
  static QString cookieOf(const HTTPResponse& response);

private:
  static void send(int method, const QString& url, const Parameters& params, Success success, Failure failure);
  static void storeCookie(const QString& cookie);
};
