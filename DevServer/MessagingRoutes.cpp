/*
 * Registers HTTP handlers that answer from the account store, the sample portraits and the
 * messaging hub. The handlers outlive install(), so they hold the store and the hub weakly and
 * lock them on each request; one that is gone gives a plain negative answer. The hub-scripting
 * routes are added only when the server allows scripting.
 */
#include "MessagingRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServer.h"
#include "MessagingHub.h"

#include "SamplePortraits.h"

#include <QHash>
#include <QJsonDocument>

namespace {

// A body that is not a JSON object gives an empty one, so the scripts then act on empty strings
// and zeros instead of failing.
QJsonObject body(const DevServerRequest& request) { return QJsonDocument::fromJson(request.body).object(); }

void installTestRoutes(DevServer& server, const std::weak_ptr<MessagingHub>& weakHub) {
  // Wraps one hub action as a POST route. The handler copies `act` and the weak pointer, since
  // this helper is gone once installation returns; the reply is code 1 whatever the action did.
  auto script = [&server, weakHub](const QString& route, std::function<void(MessagingHub&, const QJsonObject&)> act) {
    server.addJsonRoute("POST", "/messaging/test/" + route, [weakHub, act](const DevServerRequest& request) {
      const auto hub = weakHub.lock();
      if (!hub) return DevServerReply::error(404);
      act(*hub, body(request));
      return DevServerReply(QJsonObject{{QStringLiteral("code"), 1}});
    });
  };
  script("force", [](MessagingHub& hub, const QJsonObject& b) {
    hub.forceCode(b.value(u"op").toString(), b.value(u"code").toInt());
  });
  script("delay", [](MessagingHub& hub, const QJsonObject& b) {
    hub.setDelay(b.value(u"op").toString(), b.value(u"seconds").toDouble());
  });
  script("drop", [](MessagingHub& hub, const QJsonObject& b) { hub.drop(b.value(u"userId").toString()); });
  script("push", [](MessagingHub& hub, const QJsonObject& b) {
    const QJsonObject payload = b.value(u"payload").toObject();
    // The presence of "alias" decides, not its value: a body with both names goes to the alias,
    // even an empty one.
    if (b.contains(u"alias")) hub.queuePushToAlias(b.value(u"alias").toString(), payload);
    else hub.queuePushToUser(b.value(u"userId").toString(), payload);
  });
}

}  // namespace

void MessagingRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts,
                              const std::shared_ptr<MessagingHub>& hub) {
  // A strong pointer captured in the handler would keep the store alive as long as the route.
  std::weak_ptr<AccountStore> weakAccounts = accounts;
  server.addJsonRoute("GET", DevServer::longBasePath() + "/thirdPart/user/getUserInfo/%d",
                      [&server, weakAccounts](const DevServerRequest& request) {
                        const auto store = weakAccounts.lock();
                        const qint64 userId = request.arguments.value(0).toLongLong();
                        const auto name = store ? store->nameOfUser(userId) : std::nullopt;
                        // An unknown user and a store that is gone both get code 0 in a normal
                        // JSON reply, not an HTTP error.
                        if (!name) return DevServerReply(QJsonObject{{QStringLiteral("code"), 0}});
                        // A user with no portrait, uploaded or drawn, has an empty photo.
                        return DevServerReply(QJsonObject{
                            {QStringLiteral("code"), 1},
                            {QStringLiteral("userName"), *name},
                            {QStringLiteral("userPhoto"), AccountRoutes::photoUrl(*store, userId, server.rootUrl())}});
                      });
  server.addRoute("GET", "/messaging/portrait/%d.png", [](const DevServerRequest& request) {
    const auto found = SamplePortraits::all().constFind(request.arguments.value(0).toLongLong());
    if (found == SamplePortraits::all().cend()) return DevServerReply::error(404);
    return DevServerReply::data("image/png", *found);
  });
  if (server.scriptingEnabled()) installTestRoutes(server, hub);
}
