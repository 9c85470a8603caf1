#pragma once
// Our own sample content for the content server: article summaries with Chinese titles, the recommend page, the
// article page (with the "entry" element the font-size scripts style and the "download" element they hide) and
// images drawn at start-up. Image and page addresses are built on the server root that answers.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

class SampleContent {
public:
  struct Image {
    QByteArray contentType;
    QByteArray bytes;
  };

  // Draws the images; call on a thread that may paint text (the main thread).
  SampleContent();

  // Names such as "cover1.jpg" or "streamer2.png".
  QStringList imageNames() const { return images_.keys(); }
  std::optional<Image> image(const QString& name) const;

  // The reply of GET <long base>/recommend/getRecommendPage.
  static QJsonObject recommendPage(const QString& rootUrl);
  // One article summary as the lists carry it.
  static QJsonObject article(qint64 pageId, const QString& rootUrl);
  static QString articleTitle(qint64 pageId);
  // The category of the tree the sample article is filed under, by id.
  static qint64 categoryOf(qint64 pageId);
  // The page of GET <long base>/page/getPageInfo/<page id>/<user id>, under the title its list shows.
  static QString articlePage(qint64 pageId, const QString& title, qint64 userId, const QString& rootUrl);

private:
  QMap<QString, Image> images_;
};
