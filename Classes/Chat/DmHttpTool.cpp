/*
 * Sends the calls to the contacts server and carries the session cookie from one to the next. Each
 * operation names a path, packs its parameters and hands them to requestWihtMethod, which moves to
 * the main thread and waits for the keychain; send then adds the stored cookie and issues the GET
 * or POST. A POST's reply passes through cookieOf and storeCookie before the caller's block sees
 * it. The class holds no state in memory: the cookie lives in the keychain, and the account it
 * belongs to is looked up at each read and write.
 */
#include "DmHttpTool.h"

#include "Foundation/Bundle.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Device/Keychain.h"
#include "Kits/MessagingKit.h"
#include "Network/HTTPClient.h"
#include "Other/VLServerBase.h"

namespace {

// May be empty when no user is known; storedCookie and storeCookie then leave the keychain alone.
QString currentUser() { return MessagingKit::sharedKit().currentUserIdFromAnyThread(); }

QJsonObject idParameter(const QString& userId) { return {{QStringLiteral("id"), userId}}; }

// The id travels as a double, which holds whole numbers exactly up to 2^53 (9007199254740992).
QJsonObject numericIdParameter(qint64 id) { return {{QStringLiteral("id"), double(id)}}; }

}  // namespace

// The setting is read on each call, so a changed address counts from the next request. The closing
// slash matters when a relative path is resolved: "friends" against ".../contacts" would replace
// the last segment, while against ".../contacts/" it gives ".../contacts/friends".
QUrl DmHttpTool::baseURL() {
  QString base = Settings::stringValue(kBaseSetting, VLServerBase::serverRoot() + QStringLiteral("/contacts/"));
  if (!base.endsWith(u'/')) base += u'/';
  return QUrl(base);
}

// Every operation goes through here. The closure copies the path, the parameters and both blocks,
// because the caller's references may be gone by the time the keychain can be read or the main
// loop runs it.
void DmHttpTool::requestWihtMethod(int method, const QString& url, const Parameters& params, Success success,
                                   Failure failure) {
  // Any method but 1 and 2 is dropped silently: nothing is sent and neither block runs.
  if (method != kMethodPost && method != kMethodGet) return;
  // The cookie comes from the keychain, which a launch reads only after its first frame.
  auto sendWithCookie = [=] { Keychain::whenReadable([=] { send(method, url, params, success, failure); }); };
  if (Dispatch::isMainThread()) return sendWithCookie();
  RunLoop::main().post(sendWithCookie);
}

// Must run on the main thread with the keychain readable, which requestWihtMethod sees to. The
// cookie is read here, at sending time, so a request that had to wait carries the latest one
// stored.
void DmHttpTool::send(int method, const QString& url, const Parameters& params, Success success, Failure failure) {
  auto manager = HTTPClient::manager(baseURL());
  manager->setAcceptableContentTypes({QStringLiteral("text/html")});
  const QString cookie = storedCookie();
  // Without a stored cookie, as before a first login, the header is left out instead of being sent
  // empty.
  if (!cookie.isEmpty()) manager->setValue(cookie, QStringLiteral("Cookie"));
  // Shared by both methods. Calling an empty std::function throws, so a missing block is tested
  // for first, here and in the success handlers.
  auto failed = [failure](const NSError& error, const HTTPResponse&) {
    if (failure) failure(error);
  };
  if (method == kMethodGet) {
    manager->setRequestSerialization(HTTPClient::RequestSerialization::Form);
    manager->GET(url, params, [success](const QJsonValue& reply, const HTTPResponse&) {
      if (success) success(reply);
    }, failed);
    return;
  }
  manager->setRequestSerialization(HTTPClient::RequestSerialization::Form);
  manager->POST(url, params, [success](const QJsonValue& reply, const HTTPResponse& response) {
    if (!success) return;
    // Stored before the caller's block runs, since that block may start another request, whose
    // send reads the cookie back from the keychain.
    storeCookie(cookieOf(response));
    success(reply);
  }, failed);
}

// Builds the value of a Cookie header from the reply. A field value "a=1; Path=/" and "b=2;
// HttpOnly", parted by a line break, becomes "a=1; b=2".
QString DmHttpTool::cookieOf(const HTTPResponse& response) {
  QStringList pairs;
  for (const auto& [name, value] : response.allHeaderFields()) {
    // HTTP field names are case-insensitive, so "Set-Cookie" and "set-cookie" both count.
    if (name.compare("set-cookie", Qt::CaseInsensitive) != 0) continue;
    for (const QByteArray& line : value.split('\n')) {
      // What follows the first semicolon is attributes such as Path or Expires, which a client
      // doesn't send back.
      const QString pair = QString::fromUtf8(line.split(';').first()).trimmed();
      // Drops pieces with no "=" at all and those with an empty name, such as "=x".
      if (pair.contains(u'=') && !pair.startsWith(u'=')) pairs.append(pair);
    }
  }
  return pairs.join(QStringLiteral("; "));
}

// No known user and no entry both give an empty string, which send takes as having no cookie.
QString DmHttpTool::storedCookie(const QString& userId) {
  const QString account = userId.isEmpty() ? currentUser() : userId;
  if (account.isEmpty()) return {};
  return Keychain::passwordForService(kCookieService, account).value_or(QString());
}

void DmHttpTool::storeCookie(const QString& cookie) {
  const QString account = currentUser();
  if (account.isEmpty()) return;
  // An empty cookie deletes the entry instead of being saved as an empty password.
  if (cookie.isEmpty()) Keychain::deletePasswordForService(kCookieService, account);
  else Keychain::setPassword(cookie, kCookieService, account);
}

// Unlike in storedCookie, an empty id doesn't stand for the current user: nothing is removed, so
// the caller has to name the account.
void DmHttpTool::removeCookie(const QString& userId) {
  if (!userId.isEmpty()) Keychain::deletePasswordInBackground(kCookieService, userId);
}

QString DmHttpTool::requestFriendMessage() {
  return Bundle::mainBundle().localizedString(QStringLiteral("Request_Friends_extra"), QString(), QStringLiteral("ImkitKit"));
}

// As a POST, this can set the session cookie, but only when a success block is passed, because the
// cookie is stored on that path.
void DmHttpTool::loginWithEmail(const QString& email, const QString& password, int, Success success,
                                Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("email_login_token"),
                    QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}},
                    std::move(success), std::move(failure));
}

void DmHttpTool::registerWithEmail(const QString& email, const QString& mobile, const QString& userName,
                                   const QString& password, Success success, Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("reg"),
                    QJsonObject{{QStringLiteral("email"), email},
                                {QStringLiteral("mobile"), mobile},
                                {QStringLiteral("username"), userName},
                                {QStringLiteral("password"), password}},
                    std::move(success), std::move(failure));
}

// std::nullopt marks a call without parameters, as in the list calls below.
void DmHttpTool::getTokenSuccess(Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("token"), std::nullopt, std::move(success), std::move(failure));
}

void DmHttpTool::getFriendsSuccess(Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("friends"), std::nullopt, std::move(success), std::move(failure));
}

void DmHttpTool::getAllGroupsSuccess(Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("get_all_group"), std::nullopt, std::move(success),
                    std::move(failure));
}

void DmHttpTool::getMyGroupsSuccess(Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("get_my_group"), std::nullopt, std::move(success),
                    std::move(failure));
}

// Takes the id as text, whereas joining, quitting and updating take a number; all of them send it
// under "id".
void DmHttpTool::getGroupByID(const QString& groupId, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("get_group"), idParameter(groupId), std::move(success),
                    std::move(failure));
}

void DmHttpTool::createGroupWithName(const QString& name, Success success, Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("create_group"), QJsonObject{{QStringLiteral("name"), name}},
                    std::move(success), std::move(failure));
}

// Goes out as a GET, so a cookie in the reply is ignored; the same holds for quitGroupByID.
void DmHttpTool::joinGroupByID(qint64 groupId, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("join_group"), numericIdParameter(groupId), std::move(success),
                    std::move(failure));
}

void DmHttpTool::quitGroupByID(qint64 groupId, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("quit_group"), numericIdParameter(groupId), std::move(success),
                    std::move(failure));
}

// Both texts are sent each time; an empty one goes out as an empty value and isn't left out.
void DmHttpTool::updateGroupByID(qint64 groupId, const QString& groupName, const QString& groupIntroduce,
                                 Success success, Failure failure) {
  QJsonObject params = numericIdParameter(groupId);
  params.insert(QStringLiteral("name"), groupName);
  params.insert(QStringLiteral("introduce"), groupIntroduce);
  requestWihtMethod(kMethodPost, QStringLiteral("update_group"), params, std::move(success), std::move(failure));
}

void DmHttpTool::getFriendListFromServerSuccess(Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("get_friend"), std::nullopt, std::move(success), std::move(failure));
}

void DmHttpTool::searchFriendListByEmail(const QString& email, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("seach_email"), QJsonObject{{QStringLiteral("email"), email}},
                    std::move(success), std::move(failure));
}

// The name is sent under "username", the same key that registering and updateName use.
void DmHttpTool::searchFriendListByName(const QString& name, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("seach_name"), QJsonObject{{QStringLiteral("username"), name}},
                    std::move(success), std::move(failure));
}

// The message is looked up before sending and travels as finished text, so its wording is settled
// on the sender's side.
void DmHttpTool::requestFriend(const QString& userId, Success success, Failure failure) {
  const QString message = requestFriendMessage();
  NSLog(QStringLiteral("request friend message: %1").arg(message));
  requestWihtMethod(kMethodPost, QStringLiteral("request_friend"),
                    QJsonObject{{QStringLiteral("id"), userId}, {QStringLiteral("message"), message}},
                    std::move(success), std::move(failure));
}

// The answer is sent as the text "1" or "0", not as a JSON boolean.
void DmHttpTool::processRequestFriend(const QString& userId, bool isAccess, Success success, Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("process_request_friend"),
                    QJsonObject{{QStringLiteral("id"), userId},
                                {QStringLiteral("is_access"), isAccess ? QStringLiteral("1") : QStringLiteral("0")}},
                    std::move(success), std::move(failure));
}

void DmHttpTool::deleteFriend(const QString& userId, Success success, Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("delete_friend"), idParameter(userId), std::move(success),
                    std::move(failure));
}

void DmHttpTool::getUserById(const QString& userId, Success success, Failure failure) {
  requestWihtMethod(kMethodGet, QStringLiteral("profile"), idParameter(userId), std::move(success),
                    std::move(failure));
}

void DmHttpTool::updateName(const QString& userName, Success success, Failure failure) {
  requestWihtMethod(kMethodPost, QStringLiteral("update_profile"), QJsonObject{{QStringLiteral("username"), userName}},
                    std::move(success), std::move(failure));
}
