/*
 * Builds a scrolling list with a given number of equal rows, backed by a table or by a grid, so
 * that one test body can run over both. make() creates the list object, sets it as the data source
 * of a new view and stores that view in it. Tests then work through view(), which hides the kind
 * behind UIScrollView, and can compare against contentHeight().
 */
#pragma once
// A list of rows 50 points high, as a table or as a one-column grid, for what every kind of list does at its ends.

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITableViewDataSource.h"

#include <memory>

enum class ListKind { Table, Grid };

class TestList : public UITableViewDataSource, public UICollectionViewDataSource {
public:
  static constexpr CGFloat kRowHeight = 50;

  static std::shared_ptr<TestList> make(ListKind kind, qint64 rows, const CGRect& frame) {
    auto list = std::make_shared<TestList>();
    list->rows_ = rows;
    if (kind == ListKind::Table) {
      auto table = std::make_shared<UITableView>(frame);
      table->setRowHeight(kRowHeight);
      table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(list));
      list->view_ = table;
    } else {
      auto layout = std::make_shared<UICollectionViewFlowLayout>();
      // An item as wide as the frame leaves room for a single column, so grid items stack like
      // table rows.
      layout->setItemSize(CGSize(frame.width(), kRowHeight));
      // Any gap between lines would make the grid taller than contentHeight(), which counts rows
      // alone: 10 rows are 500 points.
      layout->setMinimumLineSpacing(0);
      auto grid = std::make_shared<UICollectionView>(frame, layout);
      // cellForItemAtIndexPath dequeues under this same identifier, so the two strings must stay
      // equal.
      grid->registerClass<UICollectionViewCell>(QStringLiteral("tile"));
      grid->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(list));
      list->view_ = grid;
    }
    return list;
  }

  std::shared_ptr<UIScrollView> view() const { return view_; }
  CGFloat contentHeight() const { return CGFloat(rows_) * kRowHeight; }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return rows_; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("row"));
  }
  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView&, qint64) override { return rows_; }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& grid,
                                                               const NSIndexPath& path) override {
    return grid.dequeueReusableCellWithReuseIdentifier(QStringLiteral("tile"), path);
  }

private:
  qint64 rows_ = 0;
  std::shared_ptr<UIScrollView> view_;
};
