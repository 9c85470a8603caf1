#pragma once
// The community message box: the comments ("评论") and likes ("点赞") the logged-in user received, one tab each,
// the tab buttons in the bar's title with a red dot while the opener's sign for that tab is set (read by its
// truth value). Both lists load when the view loads (one page of 2147483647, plus at most one next page); each
// dot hides at its list's first answer, failed or not; an empty or failed answer keeps the rows; every tab switch
// loads that tab's list again and removes the loading overlay "加载数据中....". A row opens the post detail (with
// "查看话题") for the post of the item of that row's own list.

#include "VLReceiveCommentCellDelegate.h"
#include "VLthumbUpCellDelegate.h"

#include "Foundation/NSError.h"
#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityLike.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonValue>
#include <QList>

class ProgressHUD;
class TaviImageView;
class UIButton;
class UITableView;

class VLTopicMessage : public UIViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public VLReceiveCommentCellDelegate,
                       public VLthumbUpCellDelegate {
public:
  static inline const QString kLoadingText = QStringLiteral("加载数据中....");
  static constexpr qint64 kCommentsTag = 1;
  static constexpr qint64 kLikesTag = 2;
  static constexpr qint64 kAllItemsCount = 2147483647;

  VLTopicMessage(QJsonValue commentFlag, QJsonValue thumbUpFlag);
  static std::shared_ptr<VLTopicMessage> initCommentSign(const QJsonValue& commentSign, const QJsonValue& thumbUpSign) {
    return std::make_shared<VLTopicMessage>(commentSign, thumbUpSign);
  }

  // A sign is set when it is a non-zero number (or true), or a string beginning with 1 to 9, "Y", "y", "T" or "t".
  static bool signIsSet(const QJsonValue& sign);

  const QList<CommunityCommentRef>& dataSource() const { return dataSource_; }
  const QList<CommunityLikeRef>& thumbUpDataSource() const { return thumbUpDataSource_; }
  std::shared_ptr<UIView> underlineView() const { return underlineView_; }
  std::shared_ptr<UITableView> commentTableView() const { return commentTableView_; }
  std::shared_ptr<UITableView> thumbUpTableView() const { return thumbUpTableView_; }
  std::shared_ptr<TaviImageView> commentUnreadSign() const { return commentUnreadSign_; }
  std::shared_ptr<TaviImageView> thumbUpUnreadSign() const { return thumbUpUnreadSign_; }
  std::shared_ptr<UIButton> commentButton() const { return commentButton_; }
  std::shared_ptr<UIButton> thumbUpButton() const { return thumbUpButton_; }
  std::shared_ptr<ProgressHUD> loadingOverlay() const { return loadingOverlay_; }

  void changeSelect(qint64 tag);
  void loadData();
  void loadThumbUpData();
  void popTopicMessage();

  // VLReceiveCommentCellDelegate:
  void howToHandleCell(qint64 tag) override;
  // VLthumbUpCellDelegate:
  void clickThumbUp(qint64 tag) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLTopicMessage"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override;
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override { return 10; }

private:
  void createNavigation();
  // A tab button with its red dot inside.
  std::shared_ptr<UIButton> tabButton(const QString& title, qint64 tag, double left,
                                      std::shared_ptr<TaviImageView>& dot);
  std::shared_ptr<UITableView> makeTable(const CGRect& frame);
  void showLoadingOverlay();
  void showComments(const QList<CommunityCommentRef>& comments, const NSError& error);
  void showLikes(const QList<CommunityLikeRef>& likes);
  void openPost(const CommunityFeedRef& feed);

  QList<CommunityCommentRef> dataSource_;
  QList<CommunityLikeRef> thumbUpDataSource_;
  QJsonValue commentFlag_;
  QJsonValue thumbUpFlag_;
  std::shared_ptr<UIView> underlineView_;
  std::shared_ptr<UITableView> commentTableView_;
  std::shared_ptr<UITableView> thumbUpTableView_;
  std::shared_ptr<TaviImageView> commentUnreadSign_;
  std::shared_ptr<TaviImageView> thumbUpUnreadSign_;
  std::shared_ptr<UIButton> commentButton_;
  std::shared_ptr<UIButton> thumbUpButton_;
  std::shared_ptr<ProgressHUD> loadingOverlay_;
};
