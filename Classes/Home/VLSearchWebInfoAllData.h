#pragma once
// The article list of the last search answer: {"searchResult": [article objects]}. A reply without the list, or
// with entries that are not objects, gives what it can (an empty list at worst).

#include "VLHomeAllData.h"

#include <QJsonArray>
#include <QJsonObject>

class VLSearchWebInfoAllData {
public:
  void setDataWithDictionary(const QJsonObject& reply);
  static VLHomeArticleList getModelArrWithArray(const QJsonArray& articles);

  VLHomeArticleList searchWebInfoArray;
};
