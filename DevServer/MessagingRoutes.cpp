#include "MessagingRoutes.h"

#include "AccountStore.h"
#include "DevServer.h"
#include "MessagingHub.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

namespace {

QByteArray drawPortrait(const QString& name, int hue) {
  QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromHsv(hue % 360, 110, 225));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::white);
  QFont font;
  font.setPixelSize(56);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, name.left(1));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QJsonObject body(const DevServerRequest& request) { return QJsonDocument::fromJson(request.body).object(); }

void installTestRoutes(DevServer& server, const std::weak_ptr<MessagingHub>& weakHub) {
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
    if (b.contains(u"alias")) hub.queuePushToAlias(b.value(u"alias").toString(), payload);
    else hub.queuePushToUser(b.value(u"userId").toString(), payload);
  });
}

}  // namespace

void MessagingRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts,
                              const std::shared_ptr<MessagingHub>& hub) {
  std::weak_ptr<AccountStore> weakAccounts = accounts;
  server.addJsonRoute("GET", DevServer::longBasePath() + "/thirdPart/user/getUserInfo/%d",
                      [&server, weakAccounts](const DevServerRequest& request) {
                        const auto store = weakAccounts.lock();
                        const qint64 userId = request.arguments.value(0).toLongLong();
                        const auto name = store ? store->nameOfUser(userId) : std::nullopt;
                        if (!name) return DevServerReply(QJsonObject{{QStringLiteral("code"), 0}});
                        QJsonObject reply;
                        reply.insert(QStringLiteral("code"), 1);
                        reply.insert(QStringLiteral("userName"), *name);
                        reply.insert(
                            QStringLiteral("userPhoto"),
                            QString(server.rootUrl() + QStringLiteral("/messaging/portrait/%1.png").arg(userId)));
                        return DevServerReply(reply);
                      });
  // Portraits are drawn here, on the thread that may paint text, for the users known now.
  auto portraits = std::make_shared<QHash<qint64, QByteArray>>();
  for (const auto& member : AccountStore::sampleMembers())
    portraits->insert(member.userId, drawPortrait(member.name, int(member.userId) * 47));
  for (const qint64 userId : {qint64(1001), qint64(1002)})
    portraits->insert(userId, drawPortrait(accounts->nameOfUser(userId).value_or(QStringLiteral("V")), int(userId)));
  server.addRoute("GET", "/messaging/portrait/%d.png", [portraits](const DevServerRequest& request) {
    const auto found = portraits->constFind(request.arguments.value(0).toLongLong());
    if (found == portraits->cend()) return DevServerReply::error(404);
    return DevServerReply::data("image/png", *found);
  });
  installTestRoutes(server, hub);
}
