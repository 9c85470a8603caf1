#pragma once
// One article summary of the recommend channel, the search results and the related articles. Present keys are
// kept as received (a number may arrive as text); the readers convert with the null-as-absent rules.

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

  QJsonValue pageId = QString();
  QString imageSrc;
  QString pageTitle;
  QJsonValue secondType = QString();
  QString thirdTypeName;
  QJsonValue readNumber = 0;
  QJsonValue breakNum = -1;
  QString pageDate;
};
