#pragma once
// The one record of the article to open. Every opener fills it and then pushes the article screen, which reads
// it; the local history and collection store copies it. Filling also computes the page URL and starts a
// background download of the article's image (the share thumbnail and the image kept with a footprint).

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class VLMyCollectionDataModel;

class VLWebviewInfoModel : public std::enable_shared_from_this<VLWebviewInfoModel> {
public:
  static std::shared_ptr<VLWebviewInfoModel> newinstance();

  VLWebviewInfoModel() = default;
  VLWebviewInfoModel(const VLWebviewInfoModel&) = delete;
  VLWebviewInfoModel& operator=(const VLWebviewInfoModel&) = delete;

  // From a list item of the subsystems above (VLHomeArticleModel, VLColumnModel): any type with pageId,
  // pageTitle, imageSrc, secondType and thirdTypeName, so that this record does not depend on them.
  template <class Item>
  void setWebviewInfoArticleModel(const Item& article) {
    fillFromItem(article.pageId, article.pageTitle, article.imageSrc, article.secondType, article.thirdTypeName);
  }
  template <class Item>
  void setWebviewInfoColumnModel(const Item& article) {
    setWebviewInfoArticleModel(article);
  }
  void setWebviewInfoMyCollectionDataModel(const VLMyCollectionDataModel& article);
  // A push payload: "pageId", "pageTitle", "imageSrc", "secondType", "thirdTypeName".
  void setWebviewInfo(const QJsonObject& payload);

  // A record of its own with this one's values, for a screen that must keep describing the article it opened
  // after an opener refills the shared record. It fetches the picture itself when the bytes are not in yet.
  std::shared_ptr<VLWebviewInfoModel> copy() const;

  // The downloaded bytes when they are those of the current article's image, otherwise empty: a footprint or a
  // share never takes the picture of the article opened before.
  QByteArray currentImageData() const;

  qint64 pageId = 0;
  QString textString;
  QString imagestr;
  QByteArray imageData;
  // The URL `imageData` was downloaded from.
  QString imageDataURL;
  // As delivered: a number, or text from a push; absent until a fill.
  QJsonValue secondType = QJsonValue(QJsonValue::Undefined);
  QString classString;
  QString shareURL;
  qint32 readWebViewInfoCount = 0;
  bool isHomeTypeClass = false;

private:
  void fillFromItem(const QJsonValue& itemPageId, const QString& pageTitle, const QString& imageSrc,
                    const QJsonValue& itemSecondType, const QString& thirdTypeName);
  void startImageDownload();
  void finishFill();
};
