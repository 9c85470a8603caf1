/*
 * Turns a search reply into article models: rows pass through VLListBound, then VLHomeAllData's
 * converter, and replace the previous list.
 */
#include "VLSearchWebInfoAllData.h"

#include "Foundation/JSON.h"
#include "Other/VLListBound.h"

void VLSearchWebInfoAllData::setDataWithDictionary(const QJsonObject& reply) {
  searchWebInfoArray = getModelArrWithArray(VLListBound::rows(jsonArray(reply, u"searchResult")));
}

VLHomeArticleList VLSearchWebInfoAllData::getModelArrWithArray(const QJsonArray& articles) {
  return VLHomeAllData::getModelArrWithArray(articles);
}
