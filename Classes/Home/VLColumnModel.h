#pragma once
// One article of a category channel's list or of a third-level category page.

#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <memory>

class VLColumnModel {
public:
  static std::shared_ptr<VLColumnModel> arcticleModelWithDictionary(const QJsonObject& dictionary);
  VLColumnModel() = default;
  explicit VLColumnModel(const QJsonObject& dictionary) { initWithDictionary(dictionary); }
  void initWithDictionary(const QJsonObject& dictionary);
  // The dictionary that initWithDictionary reads back into the same article (the image size and cell height,
  // which the screens work out, are not part of it).
  QJsonObject dictionary() const;

  QJsonValue pageId = QString();
  QString imageSrc;
  QString pageTitle;
  QJsonValue readNumber = 0;
  QJsonValue secondType = QString();
  QString thirdTypeName;
  QString pageDate;
  // The interest channel records the downloaded image's size here.
  QSizeF imageSize{0, 0};
  int infoImgType = 0;
  double cellHeight = 0.0;
};
