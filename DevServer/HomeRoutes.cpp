/*
 * Draws a fixed table of pictures once, at install, and serves them from memory beside two JSON
 * replies built anew for each request. The recommend page is the sample page with its picture
 * addresses replaced by those of the drawn pictures, and the search filters the served articles by
 * title. The table's names tie it together: they key the drawn pictures and end the addresses that
 * the page hands out.
 */
#include "HomeRoutes.h"

#include "DevServer.h"
#include "SampleContent.h"
#include "SamplePicture.h"
#include "ServedArticles.h"

#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <memory>

namespace {


struct BreakPicture {
  QString name;
  int width;
  int height;
  QColor colour;
  QString text;
};

// Widths over heights follow the break slots: 5, 4.814, 16:9, 0.7283, 16:9, 0.861, 16:9.
const QList<BreakPicture>& breakPictures() {
  static const QList<BreakPicture> pictures{
      {QStringLiteral("home-break0.png"), 375, 75, QColor(255, 209, 69), QStringLiteral("今日精选")},
      {QStringLiteral("home-break1.png"), 375, 78, QColor(58, 134, 255), QStringLiteral("专题推荐")},
      {QStringLiteral("home-break2.png"), 375, 211, QColor(233, 84, 62), QStringLiteral("校园故事")},
      {QStringLiteral("home-break3.png"), 375, 515, QColor(46, 170, 110), QStringLiteral("新生手册")},
      {QStringLiteral("home-break4.png"), 375, 211, QColor(142, 80, 200), QStringLiteral("考研季")},
      {QStringLiteral("home-break5.png"), 375, 436, QColor(255, 140, 60), QStringLiteral("社团巡礼")},
      {QStringLiteral("home-break6.png"), 375, 211, QColor(40, 160, 190), QStringLiteral("毕业季")},
  };
  return pictures;
}

// Drawn at twice the slot's size: 375 x 75 becomes 750 x 150. Drawing text needs a running
// QGuiApplication.
QByteArray drawBreak(const BreakPicture& picture) {
  QImage image(picture.width * 2, picture.height * 2, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, image.width(), image.height());
  ground.setColorAt(0, picture.colour);
  ground.setColorAt(1, picture.colour.darker(140));
  // A new QImage holds undefined pixels, so the gradient has to cover all of it.
  painter.fillRect(image.rect(), ground);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 60));
  // The circle's centre is 0.3 of the height down and its radius 0.4, so the top edge cuts it.
  painter.drawEllipse(QPointF(image.width() * 0.85, image.height() * 0.3), image.height() * 0.4, image.height() * 0.4);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  // A third of the height, at most 72 pixels: 50 for an image 150 high, 72 for one 422 high, where
  // a third would be 140.
  font.setPixelSize(qMin(image.height() / 3, 72));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, picture.text);
  // The painter must be finished before the image is encoded.
  painter.end();
  return SamplePicture::png(image);
}

// The path must match the picture route that install() adds.
QString pictureUrl(const QString& rootUrl, const QString& name) {
  return rootUrl + QStringLiteral("/home-images/") + name;
}

}  // namespace

QJsonObject HomeRoutes::searchReply(const QString& text, const QString& rootUrl) {
  QJsonArray found;
  // Every title contains the empty text, so without this an empty search would list all the
  // articles.
  if (text.isEmpty()) return QJsonObject{{"searchResult", found}};
  QSet<qint64> listed;
  for (const QJsonValue& article : ServedArticles::all(rootUrl)) {
    const qint64 pageId = article["pageId"].toInteger();
    // The first article with a given pageId is kept. One without a pageId reads as 0, so at most
    // one such article is listed.
    if (!article["pageTitle"].toString().contains(text, Qt::CaseInsensitive) || listed.contains(pageId)) continue;
    listed.insert(pageId);
    found.append(article);
  }
  return QJsonObject{{"searchResult", found}};
}

QJsonObject HomeRoutes::recommendPage(const QString& rootUrl) {
  QJsonObject page = SampleContent::recommendPage(rootUrl);
  const auto& pictures = breakPictures();
  // The first two pictures belong to fields of the page itself; the others go to the items of
  // breakList.
  page.insert("chosen-confirm-break", pictureUrl(rootUrl, pictures.at(0).name));
  page.insert("confirm-subject_break", pictureUrl(rootUrl, pictures.at(1).name));
  QJsonArray breaks = page.value("breakList").toArray();
  for (int i = 0; i < breaks.size(); ++i) {
    QJsonObject item = breaks.at(i).toObject();
    // breakNum 1 takes picture 2 and breakNum 5 picture 6, the last. An item with another number,
    // or with none (read as 0, so slot 1), keeps the picture it came with.
    const int slot = item.value("breakNum").toInt() + 1;
    if (slot >= 2 && slot < pictures.size()) item.insert("imageSrc", pictureUrl(rootUrl, pictures.at(slot).name));
    breaks.replace(i, item);
  }
  // The array and its items are copies, so each changed item is put back into the array, and the
  // array into the page.
  page.insert("breakList", breaks);
  return page;
}

void HomeRoutes::install(DevServer& server) {
  auto drawn = std::make_shared<QMap<QString, QByteArray>>();
  for (const auto& picture : breakPictures()) drawn->insert(picture.name, drawBreak(picture));
  const QString base = DevServer::longBasePath();
  // The handlers keep this pointer, so the server must outlive its routes. They ask for the root
  // address at each request.
  DevServer* host = &server;
  server.addJsonRoute("GET", base + "/recommend/getRecommendPage",
                      [host](const DevServerRequest&) { return recommendPage(host->rootUrl()); });
  server.addJsonRoute("GET", base + "/page/search/{text}", [host](const DevServerRequest& request) {
    return searchReply(request.arguments.value(0), host->rootUrl());
  });
  // A search with nothing after the slash gets an empty result instead of an unknown route.
  server.addJsonRoute("GET", base + "/page/search/",
                      [host](const DevServerRequest&) { return searchReply(QString(), host->rootUrl()); });
  // The handler shares ownership of the drawn pictures, which keeps them alive after install()
  // returns; nothing changes them from then on.
  server.addRoute("GET", "/home-images/{name}", [drawn](const DevServerRequest& request) {
    const auto found = drawn->constFind(request.arguments.value(0));
    if (found == drawn->constEnd()) return DevServerReply::error(404);
    return DevServerReply::data("image/png", *found);
  });
}
