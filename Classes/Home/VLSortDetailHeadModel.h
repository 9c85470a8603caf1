#pragma once
// Lookups over the current session record's category tree and the pin bookkeeping of the subject channel's
// article groups. Not found gives null, 0 or an unchanged list; nothing is reported.

#include "VLJudgeTwoSortIdModel.h"

#include "Other/VLAllTypeInfoModel.h"

#include <QJsonValue>
#include <optional>

using VLJudgeGroupList = QList<std::shared_ptr<VLJudgeTwoSortIdModel>>;

class VLSortDetailHeadModel {
public:
  VLSortDetailHeadModel() = delete;

  // All third-level nodes of the second-level category with that id (the last channel group holding it wins).
  static std::optional<VLThreeSortList> referenceThreeTypeArray(qint64 secondTypeId);
  // The named node with its neighbours, wrapping around the ends; lists of one or two come back as they are.
  static VLThreeSortList referenceThirdTypeArray(const QString& name, const VLThreeSortList& list);
  // The first third-level node of that name over all five groups.
  static std::shared_ptr<VLThreeSortModel> getThreeSortModelByThirdTypeName(const QString& name);
  static std::shared_ptr<VLThreeSortModel> getThreeSortModelByTwoSortSecondType(const QString& name);
  static std::shared_ptr<VLThreeSortModel> getThreeSortModelByThirdTypeId(qint64 thirdTypeId);
  // The second-level node of the channel groups with that id; a number or a numeric text.
  static std::shared_ptr<VLTwoSortModel> getTwoSortModel(const QJsonValue& secondTypeId);
  // The second-level parent of the first third-level node of that name.
  static std::shared_ptr<VLTwoSortModel> getThreeSortModel(const QString& name);
  static std::shared_ptr<VLTwoSortModel> getThreeSortModelByTwoSortSecondTypeAndArray(qint64 secondTypeId,
                                                                                      const VLSortGroup& list);
  // How many groups of the list belong to a pinned category.
  static qint64 getThreeSortModelToTopCount(const VLJudgeGroupList& groups);
  // Numbers the subscribed nodes of each group's second-level category (partSortId / newPartSortID).
  static void getThirdTypeIdInTwoTypeArray(const VLJudgeGroupList& groups, qint64 itemNumber);
  static void getNewThirdTypeIdInTwoTypeArray(const VLJudgeGroupList& groups, qint64 itemNumber);
  // Sets each group's thirdTypeId to its index.
  static void getThirdTypeId(const VLJudgeGroupList& groups);
  // Pins categories so that the pinned ones lead the list.
  static void setFrontTopedToTop(const VLJudgeGroupList& groups);
  // Index of the first node with the node's name; 0 when none.
  static qint64 getThreeSortModelInInterestNoStructArray(const VLThreeSortList& list, const VLThreeSortModel& node);
  // Whether the group's category is pinned in the user's tree.
  static bool isGroupPinned(const VLJudgeTwoSortIdModel& group);

private:
  static void numberSubscribedNodes(const VLJudgeGroupList& groups, qint64 itemNumber, bool newNumbers);
};
