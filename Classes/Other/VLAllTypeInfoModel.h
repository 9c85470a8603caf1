#pragma once
// The built-in three-level category tree (five groups: subject, ability, planning, interest, news) and the
// derivation of the user's subscription lists from the server's subscription list.

#include "VLThreeSortModel.h"
#include "VLTwoSortModel.h"

#include <QJsonArray>
#include <QList>
#include <memory>
#include <optional>

using VLSortGroup = QList<std::shared_ptr<VLTwoSortModel>>;
using VLThreeSortList = QList<std::shared_ptr<VLThreeSortModel>>;

class VLAllTypeInfoModel {
public:
  // The shared tree, built on first use.
  static std::shared_ptr<VLAllTypeInfoModel> newinstance();
  // Drops the shared tree and builds a fresh, unmarked one.
  static std::shared_ptr<VLAllTypeInfoModel> resetinstance();

  VLAllTypeInfoModel();
  VLAllTypeInfoModel(const VLAllTypeInfoModel&) = delete;
  VLAllTypeInfoModel& operator=(const VLAllTypeInfoModel&) = delete;

  // Marks the subscribed nodes named by the server's list (one entry per channel group, each a list of
  // {"thirdTypeId", "isToped"}) and files them under the copies in interestStructArray. The list is outside input:
  // it is read in one pass whatever its length, an id outside its group's tree is passed over, and a category named
  // again is taken once, with its first entry's pin.
  QList<VLSortGroup> useFocuArrayReturnInterestStruct(const QJsonArray& focusList);
  // The server's list as the tree took it, for the groups the last derivation read: each subscribed category once,
  // in the order of interestStructArray. Deriving from it again gives the same lists.
  QJsonArray subscribedFocusList() const;
  // Flattens interestStructArray into one list of subscribed nodes per channel group.
  QList<VLThreeSortList> ReturnInterestNoStruct();
  std::shared_ptr<VLThreeSortModel> getThreeSortModelByThirdTypeId(qint64 thirdTypeId) const;

  QList<VLSortGroup> allTypeArray;
  QList<VLSortGroup> interestStructArray;
  std::optional<QList<VLThreeSortList>> interestNoStructArray;

  static constexpr int kChannelGroupCount = 4;

private:
  void buildTree();
  void buildInterestStruct();
  void subscribeGroup(int group, const QJsonArray& entries);

  int readGroups_ = 0;
};
