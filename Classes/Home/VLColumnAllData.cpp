/*
 * Parses a reply into models and appends them to the list it is given, so that pages add up. The
 * item number picks the list's shape: grouped channels go through group(), which finds or opens
 * the group for each article, and the interest channel simply appends. pendingGroup_ is a spare
 * that carries the key being looked up and joins the list only when no group has that key. Another
 * item number leaves list, result and title alone, but the paging flag is still taken.
 */
#include "VLColumnAllData.h"

#include "Foundation/JSON.h"
#include "Other/VLListBound.h"

#include <QHash>

void VLColumnAllData::setDataWithDictionary(const QJsonObject& reply, VLColumnList& list, qint64 itemNumber) {
  // A new spare for each reply, so that no key from an earlier one lingers in a group that joins
  // this list.
  pendingGroup_ = std::make_shared<VLJudgeTwoSortIdModel>();
  isLast = QJsonValue();
  const QJsonArray articles = VLListBound::rows(jsonArray(reply, u"result"));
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
    // Taken after the appending, so it holds the earlier pages' articles too; the models behind
    // the pointers are shared with `list`.
    result = list;
    title = getModelArrWithTopArray(VLListBound::banners(jsonArray(reply, u"title")));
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

// Groups stand in the order their keys first appear: articles keyed A, B, A give group A with two
// articles, then group B with one.
VLColumnGroupList& VLColumnAllData::group(const QJsonArray& articles, VLColumnGroupList& list, GroupKey key) {
  // Each group by its key, so that a page of n articles is grouped in one pass over n, not n times the groups.
  const auto keyOf = [key](const VLJudgeTwoSortIdModel& group) {
    // The ID becomes text so that both kinds of key fit one hash: ID 12 is looked up as "12".
    return key == GroupKey::ThirdTypeName ? group.thirdTypeName : QString::number(group.ID);
  };
  QHash<QString, QList<std::shared_ptr<VLJudgeTwoSortIdModel>>> groups;
  // Groups from earlier pages are indexed first, so that page 2 adds to the groups page 1 made.
  // Several groups may share a key, hence a list for each.
  for (const auto& existing : list) groups[keyOf(*existing)].append(existing);
  for (const auto& value : articles) {
    const QJsonObject article = jsonObject(value);
    const auto model = VLColumnModel::arcticleModelWithDictionary(article);
    if (key == GroupKey::ThirdTypeName) {
      pendingGroup_->thirdTypeName = model->thirdTypeName;
    } else {
      pendingGroup_->ID = jsonInteger(model->secondType);
    }
    const auto found = groups.constFind(keyOf(*pendingGroup_));
    if (found != groups.constEnd()) {
      // Every matching group gets a model of its own, so a read count changed in one does not
      // change in another.
      for (const auto& existing : *found) existing->subArticleArray.append(VLColumnModel::arcticleModelWithDictionary(article));
      continue;
    }
    pendingGroup_->subArticleArray.append(model);
    list.append(pendingGroup_);
    groups[keyOf(*pendingGroup_)].append(pendingGroup_);
    // The spare now belongs to the list; without a new one the next article would overwrite that
    // group's key.
    pendingGroup_ = std::make_shared<VLJudgeTwoSortIdModel>();
  }
  return list;
}
