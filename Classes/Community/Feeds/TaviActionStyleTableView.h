#pragma once
// The community layer's bottom action sheet: one 40-point row per entry (icon and title), a 10-point spacer and
// a "取消" row, sliding up from the key window's bottom over a 0.2-alpha black background. Any tap on a row or
// on the background slides it away; a tap on an entry first records its title and then calls the block. Made
// once per opener through `make` (it is its own data source and delegate) and shown again after each
// `setImageNameList`. An entry without an image name shows its title without an icon.

#include "Kits/CommunityFeed.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

#include <QStringList>
#include <functional>
#include <memory>

class TaviActionStyleTableView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
  using SelectedBlock = std::function<void(const QString& title, const NSIndexPath& indexPath)>;

  static constexpr CGFloat kRowHeight = 40;
  static constexpr CGFloat kSpacerHeight = 10;
  static constexpr double kSlideSeconds = 0.2;

  static std::shared_ptr<TaviActionStyleTableView> make(const CGRect& frame);
  TaviActionStyleTableView(const CGRect& frame, UITableViewStyle style);

  const QStringList& titles() const { return titles_; }
  const QStringList& imageNames() const { return imageNames_; }
  const std::shared_ptr<UIView>& bgView() const { return bgView_; }
  CommunityFeedRef feed() const { return feed_; }
  void setFeed(CommunityFeedRef feed) { feed_ = std::move(feed); }
  qint64 selectedIndex() const { return selectedIndex_; }
  const SelectedBlock& didSelectedAtIndexPath() const { return didSelectedAtIndexPath_; }
  void setDidSelectedAtIndexPath(SelectedBlock block) { didSelectedAtIndexPath_ = std::move(block); }
  QString selectedTitle() const { return selectedTitle_; }

  // The content of an entry row for the sheet's width.
  std::shared_ptr<UIView> createCellViewWithTitle(const QString& title, const QString& imageName) const;
  void setImageNameList(const QStringList& imageNames, const QStringList& titles);
  // Puts the sheet and its background into the key window (once) and slides the sheet up to its bottom edge.
  void showActionSheet();
  // Slides the sheet below the window and takes it and the background out when the slide ends.
  void actionSheetViewHidden();

  using UITableView::cellForRowAtIndexPath;
  using UITableView::numberOfRowsInSection;

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UIView:
  QString className() const override { return QStringLiteral("TaviActionStyleTableView"); }

private:
  qint64 spacerRow() const { return titles_.size(); }
  void styleSpacer(UITableViewCell& cell) const;
  static void styleCancel(UITableViewCell& cell);

  QStringList titles_;
  QStringList imageNames_;
  std::shared_ptr<UIView> bgView_;
  CommunityFeedRef feed_;
  qint64 selectedIndex_ = 0;
  SelectedBlock didSelectedAtIndexPath_;
  QString selectedTitle_;
};
