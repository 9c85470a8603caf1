#pragma once
// The road to the content server. Screens and models send through a VLRequestSender, which sends here; a direct
// call is left to work that must outlive any screen (it says so where it is made) and to the shell's own session
// and messaging work. Each call makes its own client, so requests run in parallel; exactly one of the two blocks
// runs, once, on the main queue, after the call has returned. The caller judges the reply by its own keys and
// shows its own failure toast. Every request carries the saved login's token (userTokenField), from which the
// server takes the user a request acts for; without a login none is sent. The token reaches a request one way,
// sendWithUserToken: a request made before the launch may read the keychain (its first frame, a locked keyring's
// prompt) goes out once the token is read, never without it, and one made while the launch's automatic login is
// out goes with that login's token (VLSessionFiles::holdTokenForLogin). A request refused (403) with a token that a
// login or password change has replaced since is sent again, once, with the new one.

#include "Foundation/NSError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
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
  // yet, unless it presents one (`presentedToken`: a login that names no secret proves itself with the stored one).
  static void postLoginWithUrlStr(const QString& urlStr, const QJsonObject& parameters, Completion completionHandr,
                                  Failure error, const QString& presentedToken = {});

  static QSet<QString> acceptableContentTypes();

  static QString userTokenField() { return QStringLiteral("X-User-Token"); }
  // The one way a request gets the saved login's token: `send` runs with `client` carrying it in its token field
  // (or carrying none without a login) once the token may go out (VLSessionFiles::withUserToken). Main thread only.
  static void sendWithUserToken(const std::shared_ptr<HTTPClient>& client,
                                std::function<void(HTTPClient& client, const QString& token)> send);

private:
  enum class Method { Get, Post };
  static void send(Method method, const QString& urlStr, const std::optional<QJsonObject>& parameters, bool mayRetry,
                   Completion completionHandr, Failure error);
  static void request(Method method, HTTPClient& client, const QString& urlStr,
                      const std::optional<QJsonObject>& parameters, const QString& sentToken, bool mayRetry,
                      Completion completionHandr, Failure error);
};
