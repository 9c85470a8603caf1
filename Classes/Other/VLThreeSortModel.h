#pragma once
// A third-level category, the unit a user subscribes to and pins. It holds its second-level parent weakly, as the
// parent holds it: a tree lives as long as its groups are held (the shared tree, a session record) and is freed
// when it is replaced. The parent is still archived with the node; the shared node, archived and restored on its
// own, keeps its parent alive itself.

#include "Foundation/NSCoding.h"

#include <QString>
#include <memory>

class VLTwoSortModel;

class VLThreeSortModel : public NSCoding {
public:
  VLThreeSortModel() = default;
  VLThreeSortModel(const VLThreeSortModel&) = delete;
  VLThreeSortModel& operator=(const VLThreeSortModel&) = delete;

  // The one shared node, blank until restored from the session archives. The node given becomes the shared one,
  // and its parent (while alive at the call) lives as long as it stays so.
  static std::shared_ptr<VLThreeSortModel> shareInstance();
  static std::shared_ptr<VLThreeSortModel> newinstanceWith(std::shared_ptr<VLThreeSortModel> node);

  QString name;
  bool isIntrest = false;
  std::weak_ptr<VLTwoSortModel> parentFind_2Delegate;
  qint64 TypeOneID = 0;
  qint64 TypeTowID = 0;
  qint64 TypeThreeID = 0;
  qint64 partSortId = 0;
  qint64 newPartSortID = 0;
  bool whetherToTop = false;

  // NSCoding: the name goes under "name_3" and the second-level id under "typeTowID", as stored files have them.
  QString archiveClassName() const override { return QStringLiteral("VLThreeSortModel"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
