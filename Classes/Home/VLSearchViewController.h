#pragma once
// The search screen: third-level categories matched locally by name (case-insensitive "contains") and articles
// found by the server (GET "<long base>/page/search/<text>"). Typing restarts a 0.5 s delay after which one
// request goes out with the text of that moment; while a composition is open nothing is matched or sent, and its
// commit counts as typing; the search button sends at once; emptying the field clears
// both sections, sends nothing and makes every pending answer stale. The typed text travels as one escaped path segment, so "/", "?" and "#"
// cannot add segments or a query. Only the answer to the latest request is shown: an older, slower answer
// never replaces a newer one. Results appear 1.0 s after the answer; a failure shows
// "搜索文章失败,请检查网络设置" over the earlier results. The opener sets the category names and nodes,
// index-aligned. The screen is opened by starting to edit a search bar, so its own field takes the keys when it
// first appears; coming back from a result leaves the field as it was.

#include "VLHomeAllData.h"
#include "VLSearchWebInfoAllData.h"

#include "Foundation/Subscription.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewController.h"

#include <QStringList>
#include <memory>

class UIActivityIndicatorView;
class UILabel;

class VLSearchViewController : public UIViewController,
                               public UISearchBarDelegate,
                               public UITableViewDataSource,
                               public UITableViewDelegate {
public:
  static constexpr double kSearchDelay = 0.5;
  static constexpr double kShowResultsDelay = 1.0;
  static constexpr CGFloat kCategoryRowHeight = 70;
  // Tall enough for the section titles, which the grouped style's default height cuts at the top.
  static constexpr CGFloat kSectionHeaderHeight = 30;

  VLSearchViewController() = default;

  // The request URL for a typed text.
  static QString searchURL(const QString& text);

  const QStringList& allType3StringArray() const { return allType3StringArray_; }
  void setAllType3StringArray(const QStringList& names) { allType3StringArray_ = names; }
  const VLThreeSortList& allType3Array() const { return allType3Array_; }
  void setAllType3Array(const VLThreeSortList& nodes) { allType3Array_ = nodes; }

  const VLThreeSortList& searchTypeArray() const { return searchTypeArray_; }
  const VLHomeArticleList& titleArray() const { return titleArray_; }
  std::shared_ptr<UISearchBar> searchBar() const { return searchBar_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UILabel> loadingLable() const { return loadingLable_; }
  std::shared_ptr<UILabel> loadingFailedLable() const { return loadingFailedLable_; }

  void sendSearchRequest();
  void searchComplete();
  void popsearch();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSearchViewController"); }

  // UISearchBarDelegate:
  void textDidChange(UISearchBar& searchBar, const QString& searchText) override;
  void searchBarSearchButtonClicked(UISearchBar& searchBar) override;
  void searchBarCancelButtonClicked(UISearchBar& searchBar) override { popsearch(); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  QString titleForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    return kSectionHeaderHeight;
  }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override { endEditing(); }

private:
  void addNavigationItem();
  void addSeachBar();
  void addLoadingLabel();
  void addTable();
  void endEditing();
  void cancelDelayedSearch();
  // True while an input method's composition is open in the field.
  bool isComposing() const;
  // An emptied field: answers still on their way, and results waiting to be shown, are not shown.
  void dropPendingSearch();
  void matchCategories(const QString& text);
  void openCategory(const std::shared_ptr<VLThreeSortModel>& node);
  void answerArrived(quint64 generation, const QJsonObject& reply);
  void answerFailed(quint64 generation);
  std::shared_ptr<UITableViewCell> categoryCell(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> articleCell(UITableView& tableView, const NSIndexPath& indexPath);

  QStringList allType3StringArray_;
  VLThreeSortList allType3Array_;
  VLThreeSortList searchTypeArray_;
  VLHomeArticleList titleArray_;
  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<UITableView> tableView_;
  Subscription timer_;
  Subscription showResults_;
  std::shared_ptr<UILabel> loadingLable_;
  std::shared_ptr<UILabel> loadingFailedLable_;
  std::shared_ptr<UIActivityIndicatorView> indicator_;
  VLSearchWebInfoAllData searchWebInfoAllData_;
  // Counts the requests sent; an answer is shown only when it belongs to the last one.
  quint64 requestGeneration_ = 0;
  bool appeared_ = false;
  VLRequestSender requests_{this};
};
