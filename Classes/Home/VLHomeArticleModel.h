#pragma once
// One article summary of the recommend channel, the search results and the related articles. Present keys are
// kept as received (a number may arrive as text); the readers convert with the null-as-absent rules. A plain
// construction leaves every field unset (numbers read as 0); only the dictionary maker gives the absent-key
// defaults (-1 for "recomPos" and "breakNum").

#include "UIKit/UIGeometry.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class VLHomeArticleModel {
public:
  static std::shared_ptr<VLHomeArticleModel> arcticleModelWithDictionary(const QJsonObject& dictionary);
  VLHomeArticleModel() = default;
  explicit VLHomeArticleModel(const QJsonObject& dictionary) { initWithDictionary(dictionary); }
  void initWithDictionary(const QJsonObject& dictionary);

  QJsonValue pageId;
  QString imageSrc;
  QString pageTitle;
  QJsonValue secondType;
  QString thirdTypeName;
  QJsonValue recomPos;
  QJsonValue readNumber;
  QJsonValue breakNum;
  QString pageDate;
  CGSize imageSize;
  double cellHeight = 0;
};
