#pragma once
// The replies to one comment of an article: a header with the article's picture and the comment, the reply list
// (pull down to ask again) and an input bar for a signed-in reader's reply. The article page makes it for a
// tapped comment and hands it the page's own article record; when the screen goes it hands back the row, the
// comments and the number of replies (the comment's count as it was when the list never arrived, plus any
// posted here).

#include "VLReplyAllData.h"
#include "VLReplyHeadViewDelegate.h"

#include "Foundation/NotificationCenter.h"
#include "Other/VLRequestSender.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UITextViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <vector>

class UITableView;
class VLCommentInputBar;
class VLCommentModel;
class VLInfoTableViewController;
class VLReplyHeadView;
class VLWebviewInfoModel;

class VLReplyViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UITextViewDelegate,
                              public VLReplyHeadViewDelegate {
public:

  VLReplyViewController() = default;

  void setDiscussTextL(const QString& escapedComment) { discussTextL_ = escapedComment; }
  void setInfoTable(std::weak_ptr<VLInfoTableViewController> page) { infoTable_ = std::move(page); }
  void setCommentId(qint64 commentId) { commentId_ = commentId; }
  void setDiscussSelectedIndex(const NSIndexPath& indexPath) { discussSelectedIndex_ = indexPath; }
  void setDiscuss_reply_Array(std::vector<std::shared_ptr<VLCommentModel>> comments) {
    discuss_reply_Array_ = std::move(comments);
  }
  // The article of the page that opened the screen, and the comment's reply count there.
  void setWebviewInfoModel(std::shared_ptr<VLWebviewInfoModel> article) { webviewInfoModel_ = std::move(article); }
  void setKeptReplyCount(qint32 count) { keptReplyCount_ = count; }

  qint64 commentId() const { return commentId_; }
  std::shared_ptr<VLReplyHeadView> replyHeadView() const { return replyHeadView_; }
  std::shared_ptr<UITableView> replyTableView() const { return replyTableView_; }
  std::shared_ptr<VLCommentInputBar> toolBar() const { return toolBar_; }
  const std::vector<std::shared_ptr<VLReplyModel>>& replyArray() const { return replyArray_; }
  qint32 replyCount() const { return replyCount_; }
  // What the article page is told when the screen goes.
  qint32 reportedReplyCount() const { return listArrived_ ? replyCount_ : keptReplyCount_ + replyCount_; }

  void replyData();
  void publishReply();
  void reply();
  void keyUp(const Notification& notification);
  void keyDown(const Notification& notification);
  void DidChangeStatusBarFrame();

  // VLReplyHeadViewDelegate:
  void popToHot() override;
  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  // UITextViewDelegate:
  void textViewDidChange(UITextView& textView) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLReplyViewController"); }

private:
  std::shared_ptr<VLReplyViewController> self();
  void setTableView();
  void setToolBar();
  void takeReplies(const QJsonValue& answer);
  void replyStored(const QString& escaped, const QJsonValue& answer);

  QString discussTextL_;
  std::weak_ptr<VLInfoTableViewController> infoTable_;
  qint64 commentId_ = 0;
  NSIndexPath discussSelectedIndex_;
  std::vector<std::shared_ptr<VLCommentModel>> discuss_reply_Array_;
  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel_;
  qint32 keptReplyCount_ = 0;
  bool listArrived_ = false;
  // The bar went up with the keyboard: the hide notice comes after the text view has resigned.
  bool barRaised_ = false;

  std::shared_ptr<VLReplyHeadView> replyHeadView_;
  std::shared_ptr<UITableView> replyTableView_;
  VLReplyAllData replyAllData_;
  std::vector<std::shared_ptr<VLReplyModel>> replyArray_;
  qint32 replyCount_ = 0;
  std::shared_ptr<VLCommentInputBar> toolBar_;
  Subscription statusBarObserver_;
  Subscription keyboardShowObserver_;
  Subscription keyboardHideObserver_;
  VLRequestSender requests_{this};
};
