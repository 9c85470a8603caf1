#include "VLColumnAllData.h"

#include "Foundation/JSON.h"

void VLColumnAllData::setDataWithDictionary(const QJsonObject& reply, VLColumnList& list, qint64 itemNumber) {
  pendingGroup_ = std::make_shared<VLJudgeTwoSortIdModel>();
  isLast = QJsonValue();
  const QJsonArray articles = jsonArray(reply, u"result");
  const bool grouped = itemNumber == kSubject || itemNumber == kPlanning || itemNumber == kAbility;
  if (grouped) {
    // A list of the other shape cannot hold groups: start the channel's list afresh rather than mix shapes.
    if (!std::holds_alternative<VLColumnGroupList>(list)) list = VLColumnGroupList();
    auto& groups = std::get<VLColumnGroupList>(list);
    if (itemNumber == kAbility) {
      getModelArrWithTypeArray(articles, groups);
    } else {
      getModelArrWithSubjectTypeArray(articles, groups);
    }
  } else if (itemNumber == kInterest) {
    if (!std::holds_alternative<VLColumnItemList>(list)) list = VLColumnItemList();
    getModelArrWithInterestTypeArray(articles, std::get<VLColumnItemList>(list));
  }
  if (grouped || itemNumber == kInterest) {
    result = list;
    title = getModelArrWithTopArray(jsonArray(reply, u"title"));
  }
  isLast = reply.value("isLast");
}

VLColumnItemList VLColumnAllData::getModelArrWithTopArray(const QJsonArray& articles) {
  VLColumnItemList models;
  for (const auto& article : articles) models.append(VLColumnModel::arcticleModelWithDictionary(jsonObject(article)));
  return models;
}

VLColumnGroupList& VLColumnAllData::getModelArrWithSubjectTypeArray(const QJsonArray& articles,
                                                                    VLColumnGroupList& list) {
  return group(articles, list, GroupKey::ThirdTypeName);
}

VLColumnGroupList& VLColumnAllData::getModelArrWithTypeArray(const QJsonArray& articles, VLColumnGroupList& list) {
  return group(articles, list, GroupKey::SecondTypeId);
}

VLColumnItemList& VLColumnAllData::getModelArrWithInterestTypeArray(const QJsonArray& articles,
                                                                    VLColumnItemList& list) {
  for (const auto& article : articles) list.append(VLColumnModel::arcticleModelWithDictionary(jsonObject(article)));
  return list;
}

VLColumnGroupList& VLColumnAllData::group(const QJsonArray& articles, VLColumnGroupList& list, GroupKey key) {
  for (const auto& value : articles) {
    const QJsonObject article = jsonObject(value);
    const auto model = VLColumnModel::arcticleModelWithDictionary(article);
    if (key == GroupKey::ThirdTypeName) {
      pendingGroup_->thirdTypeName = model->thirdTypeName;
    } else {
      pendingGroup_->ID = jsonInteger(model->secondType);
    }
    bool matched = false;
    for (const auto& existing : list) {
      const bool same = key == GroupKey::ThirdTypeName ? existing->thirdTypeName == pendingGroup_->thirdTypeName
                                                       : existing->ID == pendingGroup_->ID;
      if (!same) continue;
      existing->subArticleArray.append(VLColumnModel::arcticleModelWithDictionary(article));
      matched = true;
    }
    if (matched) continue;
    pendingGroup_->subArticleArray.append(VLColumnModel::arcticleModelWithDictionary(article));
    list.append(pendingGroup_);
    pendingGroup_ = std::make_shared<VLJudgeTwoSortIdModel>();
  }
  return list;
}
