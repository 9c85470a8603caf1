/*
 * Runs the article page's life cycle and leaves the detail to three helpers: webPane_ for the
 * article's web view, commentPager_ for the comments and block_ for row 0. viewDidLoad builds the
 * page in an order that counts, since the footer needs the table and the input bar has to end up
 * above it. The other-info reply goes into a shared record, from there into the block and the
 * pager, and a refresh of the block then shows it. The appearance methods register the keyboard
 * observers once and pair the analytics page views.
 */
#include "VLInfoTableViewController.h"

#include "VLArticlePageScripts.h"
#include "VLCommentInputBar.h"
#include "VLCommentModel.h"
#include "VLInfoTableViewFooterView.h"
#include "VLWebViewLoadFailView.h"
#include "VLWebviewOtherInfoModel.h"

#include "Other/GalPhotoBroswer.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/Dispatch.h"
#include "Foundation/JSON.h"
#include "Foundation/WeakSelf.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "Network/SynchronousRequest.h"
#include "Other/GalPhotoBroswer.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/CALayer.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextView.h"
#include "UIKit/UIViewAnimation.h"
#include "Other/VLPalette.h"

namespace {

const QColor kPageBackground = VLPalette::kBackground;

// viewWillAppear begins each of these analytics page views and viewWillDisappear ends the same
// list, so a name added here is paired on both sides.
const QStringList& pageViews() {
  static const QStringList names = {
      QStringLiteral("点击发表评论"),
      QStringLiteral("点击好文成功"),
      QStringLiteral("点击水文成功"),
      QStringLiteral("点击正文中的分享_朋友圈"),
      QStringLiteral("点击正文中的分享_新浪微博"),
      QStringLiteral("点击正文中的分享_QQ空间"),
      QStringLiteral("点击正文中的反馈"),
      QStringLiteral("点击正文中的反馈_To编辑"),
      QStringLiteral("点击正文中的反馈_我有好货来推荐"),
      QStringLiteral("点击正文中的提交反馈"),
      QStringLiteral("点击正文中的相关推荐的分类的右边订阅按钮"),
  };
  return names;
}


}  // namespace

VLInfoTableViewController::VLInfoTableViewController() = default;
VLInfoTableViewController::~VLInfoTableViewController() = default;

void VLInfoTableViewController::viewDidLoad() {
  const CGRect screen = VLScreenClass::bounds();
  // Until the body has been measured, one screen height stands in for the article's height;
  // makeCommentTable gives the table's top inset the same value.
  webPane_->setCellHeight(screen.height());
  view()->setBackgroundColor(UIColor::whiteColor());
  if (!webviewInfoModel_) webviewInfoModel_ = VLWebviewInfoModel::newinstance()->copy();
  // Has to come before addTableFooterView, which chooses the footer's text by whether the pager's
  // comments are empty.
  commentPager_->setCommentArray({});
  block_->makeView();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  navigationItem()->setHidesBackButton(true);
  sendRequest();
  makeCommentTable();
  addTableFooterView();
  setToolBar();
  DidChangeStatusBarFrame();
  commentTableView_->setAlpha(0);
  view()->addSubview(commentTableView_);
  // setToolBar added the bar before the table was added, so without this step the table would lie
  // over it.
  view()->bringSubviewToFront(toolBar_.get());
  if (VLWhetherReachableModel::whetherReachable()) showGifView();
}

void VLInfoTableViewController::makeCommentTable() {
  commentTableView_ = std::make_shared<UITableView>();
  commentTableView_->setDataSource(sharedSelf(this));
  commentTableView_->setDelegate(sharedSelf(this));
  // A tap on the status bar does not move the table. UIKit honours that tap only when a single
  // scroll view on screen asks for it, so this also leaves the gesture free for another one.
  commentTableView_->setScrollsToTop(false);
  commentTableView_->setBounces(false);
  commentTableView_->setTag(kTableTag);
  commentTableView_->setBackgroundColor(kPageBackground);
  commentTableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  commentTableView_->setContentInset({VLScreenClass::bounds().height(), 0, 0, 0});
  // Being a subview of the table, the web view scrolls with the rows.
  commentTableView_->addSubview(webview());
}

// The calls from here to removeloadingIndicator go straight to webPane_, which holds the state
// behind them; the page keeps no copy that could fall out of step.
std::shared_ptr<UIWebView> VLInfoTableViewController::webview() { return webPane_->webview(); }
std::shared_ptr<VLWebViewLoadFailView> VLInfoTableViewController::webviewLoadFailView() const {
  return webPane_->webviewLoadFailView();
}
std::shared_ptr<VLDefineGifView> VLInfoTableViewController::defineGifView() const { return webPane_->defineGifView(); }
std::shared_ptr<GalPhotoBroswer> VLInfoTableViewController::broser() const { return webPane_->broser(); }
const QStringList& VLInfoTableViewController::imageUrlArray() const { return webPane_->imageUrlArray(); }
double VLInfoTableViewController::cellHeight() const { return webPane_->cellHeight(); }
void VLInfoTableViewController::sendRequest() { webPane_->sendRequest(); }
void VLInfoTableViewController::measureBodyHeight() { webPane_->measureBodyHeight(); }
void VLInfoTableViewController::showFail() { webPane_->showFail(); }
void VLInfoTableViewController::addGifView() { webPane_->addGifView(); }
void VLInfoTableViewController::removeloadingIndicator() { webPane_->removeloadingIndicator(); }

// Footer, input bar

void VLInfoTableViewController::addTableFooterView() {
  const CGRect screen = VLScreenClass::bounds();
  infoTableViewFooterView_ = std::make_shared<VLInfoTableViewFooterView>(CGRect(0, -30, screen.width(), 170));
  infoTableViewFooterView_->setBackgroundColor(kPageBackground);
  commentTableView_->setTableFooterView(infoTableViewFooterView_);
  const bool reachable = VLWhetherReachableModel::whetherReachable();
  // During viewDidLoad the pager has just been emptied, so with a network this text is in place
  // before the first comments arrive.
  if (reachable && commentPager_->commentArray().empty()) {
    infoTableViewFooterView_->showStatus(QStringLiteral("没有更多评论了(>...<.)"));
  }
  // Reachability is read once, at the start of this method; a network that comes or goes later
  // does not change the scrolling by itself.
  commentTableView_->setScrollEnabled(reachable);
}

// Makes the input bar with this page as its text view's delegate and publishComment as the
// button's action. The action holds the page weakly: the page owns the bar and the bar its button,
// so a strong pointer there would close a cycle and keep all three alive.
void VLInfoTableViewController::setToolBar() {
  toolBar_ = std::make_shared<VLCommentInputBar>(view()->frame().width(), QStringLiteral("说点什么吧..."),
                                                 QStringLiteral("评论"));
  const auto weak = weakSelf(this);
  toolBar_->connect(sharedSelf(this), this, [weak] {
    if (auto page = weak.lock()) page->publishComment();
  });
  view()->addSubview(toolBar_);
}

// The other-info request

void VLInfoTableViewController::webviewOtherInfo() {
  // A reader who is not logged in is sent as -1, so article 42 is then asked for with a path
  // ending in /getPageOtherInfo/-1/42.
  const qint64 userId = VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1;
  const QString address = QStringLiteral("%1/page/getPageOtherInfo/%2/%3")
                              .arg(VLServerBase::longBase())
                              .arg(userId)
                              .arg(webviewInfoModel_->pageId);
  // Whatever the reply, the record takes it (a reply that is not an object empties it).
  const auto take = [this](const QJsonObject& reply) {
    // The record is shared and holds the reply that was set last, so takeOtherInfo reads it back
    // at once, in the same call.
    VLWebviewOtherInfoModel::shareInstance()->setDataWithDictionary(reply);
    takeOtherInfo();
  };
  // A failure (no answer, or one past the reply bound) says so under the article, as the comment pages' do, rather
  // than leave "没有更多评论了" over comments that never came.
  requests_.get(address).onAccepted(take).onRefused(take).onFailed([this] { commentPager_->promote(); }).send();
}

void VLInfoTableViewController::takeOtherInfo() {
  const auto record = VLWebviewOtherInfoModel::shareInstance();
  block_->take(*record);
  commentPager_->setCommentArray(record->commentArray);
  block_->refresh();
}

// Appearance

void VLInfoTableViewController::viewWillAppear(bool) {
  for (const QString& name : pageViews()) AnalyticsKit::beginLogPageView(name);
  // Picks up a category subscribed or cancelled on another page while this one was covered.
  block_->applySubscriptionChanges();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // This method runs on each return to the page, and the check keeps the observers made the first
  // time. Only the show observer is tested, so the two must be set and released together.
  if (!keyboardShowObserver_.isActive()) {
    keyboardShowObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLInfoTableViewController::keyUp,
                                                                            UIKeyboardWillShowNotification);
    keyboardHideObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLInfoTableViewController::keyDown,
                                                                            UIKeyboardWillHideNotification);
  }
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
}

// Repeats the style set in viewWillAppear, so that a change made during the transition does not
// last.
void VLInfoTableViewController::viewDidAppear(bool) {
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
}

void VLInfoTableViewController::viewWillDisappear(bool) {
  for (const QString& name : pageViews()) AnalyticsKit::endLogPageView(name);
  // The notice's name carries the group number plus one: a subscription in group 2 posts
  // FOCUS_UPDATE_3.
  if (VLCommonSingleValueModel::newinstance()->istouchDownInterest) {
    NotificationCenter::defaultCenter().postNotificationName(
        QStringLiteral("FOCUS_UPDATE_%1").arg(block_->interestItemNumber() + 1));
  }
  commentTableView_->setScrollsToTop(false);
  block_->dismissAlert();
}

void VLInfoTableViewController::viewDidDisappear(bool) { commentTableView_->setScrollsToTop(false); }

// The block under the article

void VLInfoTableViewController::viewUnderWeb() { block_->refresh(); }
// The calls from here on pass unchanged to block_, so a change in how votes, feedback,
// subscription or sharing behave belongs there.
void VLInfoTableViewController::thumUp() { block_->thumUp(); }
void VLInfoTableViewController::footDown() { block_->footDown(); }
void VLInfoTableViewController::changeFeedBackView() { block_->changeFeedBackView(); }
void VLInfoTableViewController::pageFeed() { block_->pageFeed(); }
void VLInfoTableViewController::addInterest() { block_->addInterest(); }
void VLInfoTableViewController::touchTypeThree() { block_->touchTypeThree(); }
void VLInfoTableViewController::pushPage(qint64 tag) { block_->pushPage(tag); }
void VLInfoTableViewController::WechatTimelineShare() { block_->WechatTimelineShare(); }
void VLInfoTableViewController::sinaShare() { block_->sinaShare(); }
void VLInfoTableViewController::qqZoneShare() { block_->qqZoneShare(); }
void VLInfoTableViewController::shareSuccess() { block_->shareSuccess(); }
