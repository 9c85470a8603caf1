#pragma once
// "回复", page 0 of the messages screen: replies to the logged-in user's comments, one section each, paged from
// "<long base>/user/message/reply/<user id>/<page>". A tap on a row raises a reply bar over the keyboard on the
// messages screen's view ("MESSAGE_NO_ENABLE" while it is up, "MESSAGE_ENABLE" after); the answer, percent-escaped,
// is posted to "<long base>/page/addComment" as a reply to the comment that was answered. A refused answer says
// "回复失败" and keeps the text.

#include "VLMyMessagePaging.h"
#include "VLMyMessageReplyAllData.h"

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewController.h"

#include <optional>

class UIButton;
class UITapGestureRecognizer;
class VLVorlaTextFieldView;
struct Notification;

class VLMyMessageReplyViewController : public UITableViewController {
public:
  static constexpr CGFloat kBarHeight = 50;

  explicit VLMyMessageReplyViewController(UITableViewStyle style = UITableViewStyle::Grouped);

  const QList<std::shared_ptr<VLMyMessagReplyModel>>& replyArray() const { return replyArray_; }
  qint64 pageNumber() const { return paging_.pageNumber(); }
  std::shared_ptr<UIView> toolBar() const { return toolBar_; }
  std::shared_ptr<VLVorlaTextFieldView> textField() const { return textField_; }
  std::shared_ptr<UIButton> sendButton() const { return sendButton_; }

  void myMessageReplyInit() { paging_.loadFirstPage(); }
  void loadMoreData() { paging_.loadMore(); }
  void publishReply();
  void keyUp(const Notification& notification);
  void keyDown(const Notification& notification);
  void tapKeyDown();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMyMessageReplyViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return replyArray_.size(); }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    return section == 0 ? 27 : 0.000000001;
  }
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override { return 10; }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override { tapKeyDown(); }

private:
  void makeReplyBar();
  UIView& barHost();
  void overlay(const QString& text);
  void replied(const QJsonObject& reply);

  QList<std::shared_ptr<VLMyMessagReplyModel>> replyArray_;
  VLMyMessageReplyAllData myMessageReplyAllData_;
  VLMyMessagePaging paging_;
  std::shared_ptr<UIView> toolBar_;
  std::shared_ptr<VLVorlaTextFieldView> textField_;
  std::shared_ptr<UIButton> sendButton_;
  std::shared_ptr<UITapGestureRecognizer> tapKeydown_;
  // The row being answered.
  std::optional<qint64> selectedSection_;
  qint64 commentId_ = 0;
  Subscription keyUpSubscription_;
  Subscription keyDownSubscription_;
  VLRequestSender requests_{this};
};
