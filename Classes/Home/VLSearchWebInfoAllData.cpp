#include "VLSearchWebInfoAllData.h"

#include "Foundation/JSON.h"

void VLSearchWebInfoAllData::setDataWithDictionary(const QJsonObject& reply) {
  searchWebInfoArray = getModelArrWithArray(jsonArray(reply, u"searchResult"));
}

VLHomeArticleList VLSearchWebInfoAllData::getModelArrWithArray(const QJsonArray& articles) {
  return VLHomeAllData::getModelArrWithArray(articles);
}
