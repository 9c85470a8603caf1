#pragma once
// The community search: a field in the navigation bar, a sideways row of the users found (with a last "更多"
// tile) over the posts found, which behave as in every community list. The search button searches both for the
// field's text; "相关消息" shows over the posts when some were found, and the hairline under the users row after
// any post search. A user tile opens that user's centre and "更多" the list "相关用户" of the users found, both
// pushed without the login gate. An embedder makes it with its plain constructor, pushes it and may set
// dismissBlock, which "取消" runs (nothing happens without one). Swipes and taps on the view put the keyboard away.

#include "TaviHorizontalTableView.h"

#include "Community/Feeds/TaviBarButtonItem.h"
#include "Community/Feeds/TaviFeedTableViewController.h"
#include "UIKit/UISearchBar.h"

#include <functional>

class TaviSearchViewController : public TaviFeedTableViewController, public UISearchBarDelegate {
public:
  using DismissBlock = std::function<void()>;

  static constexpr qint64 kPageSize = 20;

  std::shared_ptr<UISearchBar> searchBar() const { return searchBar_; }
  std::shared_ptr<TaviHorizontalTableView> userTableView() const { return userTableView_; }
  // "相关消息" over the posts.
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<UIView> spaceLine() const { return spaceLine_; }
  // "取消".
  std::shared_ptr<TaviBarButtonItem> rightButtonItem() const { return rightButtonItem_; }
  const QString& searchText() const { return searchText_; }
  const DismissBlock& dismissBlock() const { return dismissBlock_; }
  void setDismissBlock(DismissBlock block) { dismissBlock_ = std::move(block); }

  void searchFeedsWithKeyWord(const QString& keyword);
  void goBack();
  // Puts the keyboard away.
  void noAction();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The field takes the keyboard once it is on screen, the first time.
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The list keeps the search's height, the view's less its bottom 50 points.
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviSearchViewController"); }

  // UISearchBarDelegate:
  void searchBarSearchButtonClicked(UISearchBar& searchBar) override;
  void textDidChange(UISearchBar& searchBar, const QString& searchText) override;

private:
  void makeSearchBar();
  void makeBarItems();
  void addKeyboardGestures();
  std::shared_ptr<UIView> makeListHeader();
  void postsAnswered(const CommunityList& list, const NSError& error);
  void showUser(const CommunityUserRef& user);
  void showAllUsers();

  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<TaviHorizontalTableView> userTableView_;
  std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> spaceLine_ = std::make_shared<UIView>();
  std::shared_ptr<TaviBarButtonItem> rightButtonItem_;
  QString searchText_;
  bool tookKeyboard_ = false;
  DismissBlock dismissBlock_;
};
