#pragma once
// A reply of the server's collection lists: the total count ("count"), the rows of the plain list
// ("collectList") and of the list of one second-level category ("secondCollectList"). A missing list is empty,
// a missing count 0; each parse replaces all three.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>

class VLMyCollectionDataModel;

class VLMyCollectionAllDataModel {
public:
  using ItemList = QList<std::shared_ptr<VLMyCollectionDataModel>>;

  void setDataWithDictionary(const QJsonObject& reply);
  static ItemList getModelArrWithArray(const QJsonArray& rows);

  qint32 allcount = 0;
  ItemList collectArray;
  ItemList secondTypeArray;
};
