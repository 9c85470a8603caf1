#pragma once
// One page of a category's article list: its articles and the category description. A missing or malformed
// "result" gives an empty list, a missing "description" an empty text.

#include "VLColumnAllData.h"

#include <QJsonArray>
#include <QJsonObject>

class VLSortDetailAllData {
public:
  void setDataWithDictionary(const QJsonObject& reply);
  static VLColumnItemList getModelArrWithThreeTypeArray(const QJsonArray& array);

  const VLColumnItemList& threeTypeAllArray() const { return threeTypeAllArray_; }
  const QString& threeTypeDescriptionStr() const { return threeTypeDescriptionStr_; }

private:
  VLColumnItemList threeTypeAllArray_;
  QString threeTypeDescriptionStr_;
};
