#include "VLHomeArticleModel.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLHomeArticleModel> VLHomeArticleModel::arcticleModelWithDictionary(const QJsonObject& dictionary) {
  return std::make_shared<VLHomeArticleModel>(dictionary);
}

void VLHomeArticleModel::initWithDictionary(const QJsonObject& d) {
  // Only an absent key takes the default; a present 0 or null is kept as it came.
  auto valueOr = [&d](const char* key, const QJsonValue& absent) { return d.contains(key) ? d.value(key) : absent; };
  pageId = valueOr("pageId", QString());
  imageSrc = jsonString(d, u"imageSrc");
  pageTitle = jsonString(d, u"pageTitle");
  secondType = valueOr("secondType", QString());
  thirdTypeName = jsonString(d, u"thirdTypeName");
  recomPos = valueOr("recomPos", -1);
  readNumber = valueOr("readNumber", 0);
  breakNum = valueOr("breakNum", -1);
  pageDate = jsonString(d, u"pageDate");
}
