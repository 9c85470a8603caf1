#pragma once
// The road to the content server. Screens and models send through a VLRequestSender, which sends here; a direct
// call is left to work that must outlive any screen (it says so where it is made) and to the shell's own session
// and messaging work. Each call makes its own client, so requests run in parallel; exactly one of the two blocks
// runs, once, on the main queue, after the call has returned. The caller judges the reply by its own keys and
// shows its own failure toast. Every request carries the saved login's token (userTokenField), from which the
// server takes the user a request acts for; without a login none is sent. A request made before the launch may
// read the keychain (its first frame) goes out once the token is read, never without it, and one made while the
// launch's automatic login is out goes with that login's token (VLSessionFiles::holdTokenForLogin). A request
// refused (403) with a token that a login or password change has replaced since is sent again, once, with the new
// one.

#include "Foundation/NSError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class HTTPClient;
class HTTPResponse;

class VLHTTPTool {
public:
  using Completion = std::function<void(const QJsonValue& responseObject)>;
  using Failure = std::function<void(const NSError& error)>;

  VLHTTPTool() = delete;

  static void getRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                   Completion completionHandr, Failure error);
  // The body is the dictionary as JSON; without a dictionary no body is sent.
  static void postRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                    Completion completionHandr, Failure error);
  // A login: sent at once, even while the launch holds the token for it, and with no token, as it acts for nobody
  // yet.
  static void postLoginWithUrlStr(const QString& urlStr, const QJsonObject& parameters, Completion completionHandr,
                                  Failure error);

  static QSet<QString> acceptableContentTypes();

  static QString userTokenField() { return QStringLiteral("X-User-Token"); }
  // Sets the client's token field to the token of the saved login, or removes it when there is none. It reads
  // the keychain at once where the token is not in memory yet: for work after the launch's first frame.
  static void attachUserToken(HTTPClient& client);

private:
  enum class Method { Get, Post };
  static void send(Method method, const QString& urlStr, const std::optional<QJsonObject>& parameters,
                   const QString& userToken, bool mayRetry, Completion completionHandr, Failure error);
  // A refusal of a token that is no longer the login's, while the login has another.
  static bool refusedAnEndedToken(const HTTPResponse& response, const QString& sentToken);
};
