#pragma once
// The list item of the collections and history screens: a server collection entry, or a row of the local
// "Footer" or "Collection" table read by column position.

#include "Foundation/NSCoding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class VLMyCollectionDataModel : public NSCoding {
public:
  static std::shared_ptr<VLMyCollectionDataModel> arcticleModelWithDictionary(const QJsonObject& dictionary);
  VLMyCollectionDataModel() = default;
  explicit VLMyCollectionDataModel(const QJsonObject& dictionary) { initWithDictionary(dictionary); }
  VLMyCollectionDataModel(const VLMyCollectionDataModel&) = delete;
  VLMyCollectionDataModel& operator=(const VLMyCollectionDataModel&) = delete;
  void initWithDictionary(const QJsonObject& dictionary);

  qint32 ID = 0;
  QJsonValue pageId;
  QJsonValue collectId;
  QString pageTitle;
  QString date;
  QString thirdTypeName;
  QString imageSrc;
  // The stored cover as the local table keeps it, decoded only when its row shows.
  QByteArray imageData;
  QJsonValue secondType;

  // NSCoding: only "date", "thirdTypeName", "pageTitle" and "imageSrc" are kept.
  QString archiveClassName() const override { return QStringLiteral("VLMyCollectionDataModel"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
