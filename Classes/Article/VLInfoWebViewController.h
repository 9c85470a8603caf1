#pragma once
// The screen every article opens on: the article page (VLInfoTableViewController) as its child, under a bottom
// tool bar with back, comment, collect, share and the font sheet ("Aa"). Openers fill the article-to-open record
// and push a new screen; the screen copies the record when it loads and hands that copy to its page, so that
// its collect, share and transmit stay with its own article whatever is opened after it.
//
// Collect: logged out, the article goes into or out of the local "Collection" table; logged in, the server is
// asked first and the collected state and the session's collected list change only once it accepts.

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UIActionSheetDelegate.h"
#include "UIKit/UIViewController.h"

#include <QString>
#include <memory>

struct Notification;
class UIActionSheet;
class UIButton;
class UIToolbar;
class VLInfoTableViewController;
class VLShareView;
class VLWebviewInfoModel;

class VLInfoWebViewController : public UIViewController, public UIActionSheetDelegate {
public:
  static constexpr CGFloat kToolBarHeight = 50;
  // Posted when the page's article was un-collected; the user info holds its page id under kRefreshCollectPageId.
  static inline const QString kRefreshCollect = QStringLiteral("REFRESH_COLLECT");
  static inline const QString kRefreshCollectPageId = QStringLiteral("pageId");

  VLInfoWebViewController() = default;

  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel() const { return webviewInfoModel_; }
  std::shared_ptr<VLInfoTableViewController> infoTableVC() const { return infoTableVC_; }
  std::shared_ptr<UIToolbar> toolBar() const { return toolBar_; }
  std::shared_ptr<UIButton> commentButton() const { return commentButton_; }
  std::shared_ptr<UIButton> collectButton() const { return collectButton_; }
  std::shared_ptr<UIActionSheet> actionSheet() const { return actionSheet_; }
  // 1 not collected, 0 collected.
  qint32 collectState() const { return collectState_; }
  QString webviewPageId() const { return webviewPageId_; }

  void combineWebAndComment(CGFloat height);
  void setToolBar();
  void DidChangeStatusBarFrame(const Notification& notification);

  // The tool bar's actions.
  void back();
  void comment();
  void collect();
  void share();
  void setting();
  // Reports a successful share to the server (the transmit address).
  void shareSucceed(const QString& address);

  // UIActionSheetDelegate: the font sheet.
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLInfoWebViewController"); }

private:
  std::shared_ptr<UIButton> toolButton(const CGRect& frame, const QString& imageName,
                                       void (VLInfoWebViewController::*action)());
  void placeToolBar();
  void showCollected(bool collected);
  void collectLocally(bool collected);
  void collectOnServer(bool collected);
  void serverAccepted(bool collected);
  void postUncollected();

  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel_;
  QString webviewPageId_;
  std::shared_ptr<VLInfoTableViewController> infoTableVC_;
  std::shared_ptr<VLShareView> shareView_;
  std::shared_ptr<UIToolbar> toolBar_;
  std::shared_ptr<UIActionSheet> actionSheet_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UIButton> commentButton_;
  std::shared_ptr<UIButton> collectButton_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<UIButton> settingButton_;
  qint32 collectState_ = 1;
  // A collect request is out: taps wait for its answer.
  bool collecting_ = false;
  Subscription statusBarSubscription_;
  VLRequestSender requests_{this};
};
