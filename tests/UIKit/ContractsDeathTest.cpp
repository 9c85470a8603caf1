/*
 * Checks that broken preconditions in table views, collection views and view controllers abort the
 * process. Each EXPECT_DEATH runs its statement in a child process and matches the pattern against
 * what that child writes to stderr. The parent survives, so one test can check several deaths in a
 * row on the same objects. The patterns pin the source file and a word of the message but leave
 * the line number open.
 */
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

// Reporting one row and one item makes index path (0, 0) valid, so the null cell is the only thing
// wrong with what this source answers.
class CelllessSource : public UITableViewDataSource, public UICollectionViewDataSource {
public:
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return nullptr; }
  qint64 numberOfItemsInSection(UICollectionView&, qint64) override { return 1; }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
    return nullptr;
  }
};

std::shared_ptr<UICollectionView> collectionView() {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSize(40, 40));
  return std::make_shared<UICollectionView>(CGRect(0, 0, 200, 200), layout);
}

}  // namespace

TEST(ContractsDeathTest, AReuseIdentifierDequeuedForAnIndexPathMustBeRegistered) {
  auto table = std::make_shared<UITableView>(CGRect(0, 0, 200, 200));
  EXPECT_DEATH(table->dequeueReusableCellWithIdentifier(QStringLiteral("row"), NSIndexPath(0, 0)),
               "UITableView\\.cpp:[0-9]+: check failed: .*registered");
  // Nothing was registered on either view, so any identifier will do here; cells and supplementary
  // views are looked up through separate calls and are checked separately.
  auto collection = collectionView();
  EXPECT_DEATH(collection->dequeueReusableCellWithReuseIdentifier(QStringLiteral("item"), NSIndexPath(0, 0)),
               "UICollectionView\\.cpp:[0-9]+: check failed: .*registered");
  EXPECT_DEATH(collection->dequeueReusableSupplementaryViewOfKind(QStringLiteral("header"), QStringLiteral("head"),
                                                                  NSIndexPath(0, 0)),
               "UICollectionView\\.cpp:[0-9]+: check failed: .*registered");
}

TEST(ContractsDeathTest, ADataSourceMustReturnACell) {
  // One object serves both views, and this local keeps it alive until both checks are done.
  auto source = std::make_shared<CelllessSource>();
  auto table = std::make_shared<UITableView>(CGRect(0, 0, 200, 200));
  table->setDataSource(source);
  EXPECT_DEATH(table->cellForRowAtIndexPath(NSIndexPath(0, 0)), "UITableView\\.cpp:[0-9]+: check failed: .*a cell");
  auto collection = collectionView();
  collection->setDataSource(source);
  EXPECT_DEATH(collection->cellForItemAtIndexPath(NSIndexPath(0, 0)),
               "UICollectionView\\.cpp:[0-9]+: check failed: .*a cell");
}

TEST(ContractsDeathTest, TransitionPartnersMustBeDistinctChildren) {
  auto parent = std::make_shared<UIViewController>();
  auto child = std::make_shared<UIViewController>();
  auto stranger = std::make_shared<UIViewController>();
  parent->addChildViewController(child);
  // The stranger was never added to the parent; the second round passes the child as both ends,
  // which breaks distinctness although it is a real child. Both must die with the same message.
  for (const auto& to : {stranger, child}) {
    EXPECT_DEATH(parent->transitionFromViewController(child, to, 0, {}, {}),
                 "UIViewController\\.cpp:[0-9]+: check failed: .*children");
  }
}
