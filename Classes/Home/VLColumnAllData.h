#pragma once
// Turns one page of a category channel's reply into the list the channel shows (grouped by third-level name
// for subject and planning, by second-level id for ability, flat for interest) and its banner list, of at most
// VLListBound::kMaxBanners.

#include "VLColumnModel.h"
#include "VLJudgeTwoSortIdModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>
#include <variant>

using VLColumnGroupList = QList<std::shared_ptr<VLJudgeTwoSortIdModel>>;
using VLColumnItemList = QList<std::shared_ptr<VLColumnModel>>;
// A channel's list: groups for the grouped channels, articles for the interest channel.
using VLColumnList = std::variant<VLColumnGroupList, VLColumnItemList>;

class VLColumnAllData {
public:
  // Channel item numbers.
  static constexpr qint64 kSubject = 2, kAbility = 3, kPlanning = 4, kInterest = 5;

  // Appends the reply's articles to `list` (changed in place) and takes the banner list and paging flag.
  void setDataWithDictionary(const QJsonObject& reply, VLColumnList& list, qint64 itemNumber);

  static VLColumnItemList getModelArrWithTopArray(const QJsonArray& articles);
  VLColumnGroupList& getModelArrWithSubjectTypeArray(const QJsonArray& articles, VLColumnGroupList& list);
  VLColumnGroupList& getModelArrWithTypeArray(const QJsonArray& articles, VLColumnGroupList& list);
  static VLColumnItemList& getModelArrWithInterestTypeArray(const QJsonArray& articles, VLColumnItemList& list);

  VLColumnItemList title;
  VLColumnList result;
  // The reply's paging flag as received; non-zero means no further page.
  QJsonValue isLast;

private:
  enum class GroupKey { ThirdTypeName, SecondTypeId };
  VLColumnGroupList& group(const QJsonArray& articles, VLColumnGroupList& list, GroupKey key);
  std::shared_ptr<VLJudgeTwoSortIdModel> pendingGroup_ = std::make_shared<VLJudgeTwoSortIdModel>();
};
