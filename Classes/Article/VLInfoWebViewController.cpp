/*
 * Runs the article screen: it embeds the table controller that shows the article and its comments,
 * and puts a tool bar over it for going back, commenting, collecting, sharing and changing the
 * font size. Each button leads to one action method, and the network actions first check that the
 * network is reachable. Collecting goes to the server for a logged-in user and to local storage
 * otherwise; on success both paths update the star, the session's collected list and
 * collectState_, which decides what the next tap does. webviewInfoModel_ has to be set before the
 * rest, since the child controller, the tool bar and the actions read it.
 */
#include "VLInfoWebViewController.h"

#include "VLArticlePageScripts.h"
#include "VLCollectedList.h"
#include "VLInfoTableViewController.h"


#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLToast.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLShareView.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIToolbar.h"
#include "Other/VLPalette.h"

namespace {


// Built once and used for both the begin and the end calls, so that every page view opened on
// appearing is closed under the same name on disappearing.
const QStringList& articleScreenPageViews() {
  static const QStringList names = {
      QStringLiteral("点击评论按钮"),      QStringLiteral("点击文章的收藏"),    QStringLiteral("点击取消收藏"),
      QStringLiteral("点击分享"),          QStringLiteral("点击分享_微信好友"), QStringLiteral("点击分享_微信朋友圈"),
      QStringLiteral("点击分享_新浪微博"), QStringLiteral("点击分享_人人"),     QStringLiteral("点击分享_QQ好友"),
      QStringLiteral("点击分享_QQ空间"),
  };
  return names;
}


bool reachable() { return VLWhetherReachableModel::whetherReachable(); }

}  // namespace

void VLInfoWebViewController::viewDidLoad() {
  // The page works on its own copy, so that pointing the shared model at another article does not
  // change what this screen collects or shares.
  webviewInfoModel_ = VLWebviewInfoModel::newinstance()->copy();
  view()->setBackgroundColor(UIColor::whiteColor());
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  navigationItem()->setHidesBackButton(true);
  // The article goes in before the tool bar, because a later subview lies on top; in the other
  // order the full page would cover the bar.
  combineWebAndComment(view()->frame().height());
  setToolBar();
}

void VLInfoWebViewController::combineWebAndComment(CGFloat) {
  // The child controller is made once; a second call changes nothing.
  if (infoTableVC_) return;
  infoTableVC_ = std::make_shared<VLInfoTableViewController>();
  // The model is set before view() is first called, because in UIKit that call loads the view and
  // the controller may need the article by then.
  infoTableVC_->setWebviewInfoModel(webviewInfoModel_);
  auto page = infoTableVC_->view();
  page->setFrame(CGRect(QPointF(0, 0), page->frame().size()));
  infoTableVC_->setPageId(webviewInfoModel_->pageId);
  infoTableVC_->webviewOtherInfo();
  // In UIKit a tap on the status bar scrolls to the top only if a single scroll view on screen
  // allows it, so the table gives up its claim.
  infoTableVC_->commentTableView()->setScrollsToTop(false);
  // The child keeps this pointer weakly and uses it to hide and show the tool bar, while this
  // screen owns the child.
  infoTableVC_->setInfoWebVC(sharedController());
  view()->addSubview(page);
  addChildViewController(infoTableVC_);
}

// Tool bar

std::shared_ptr<UIButton> VLInfoWebViewController::toolButton(const CGRect& frame, const QString& imageName,
                                                              void (VLInfoWebViewController::*action)()) {
  auto button = std::make_shared<UIButton>(frame);
  // An empty name leaves the button without a picture: the collect button gets its star from
  // showCollected, and the back button carries an image view of its own.
  if (!imageName.isEmpty()) button->setImage(UIImage::imageNamed(imageName), UIControlState::Normal);
  button->addTarget([this, action](UIControl&) { (this->*action)(); }, UIControlEvents::TouchUpInside);
  return button;
}

void VLInfoWebViewController::setToolBar() {
  commentButton_ = toolButton(CGRect(30, 10, 25, 25), QStringLiteral("正文评论"), &VLInfoWebViewController::comment);
  // Each frame starts from the right edge of the button before it. The comment button ends at 55,
  // so this one starts at 95, the share button at 160 and the settings button at 223.
  collectButton_ =
      toolButton(CGRect(commentButton_->frame().right() + 40, 8, 25, 25), {}, &VLInfoWebViewController::collect);
  shareButton_ = toolButton(CGRect(collectButton_->frame().right() + 40, 10, 25, 25), QStringLiteral("share"),
                            &VLInfoWebViewController::share);
  settingButton_ = toolButton(CGRect(shareButton_->frame().right() + 38, 10, 25, 25), QStringLiteral("Aa"),
                              &VLInfoWebViewController::setting);
  backButton_ = toolButton(CGRect(0, 0, 50, 50), {}, &VLInfoWebViewController::back);
  auto backImage = std::make_shared<UIImageView>(CGRect(0, 15, 35, 20));
  backImage->setImage(UIImage::imageNamed(QStringLiteral("back article")));
  backButton_->addSubview(backImage);

  const CGRect screen = VLScreenClass::bounds();
  toolBar_ = std::make_shared<UIToolbar>(CGRect(0, screen.height() - kToolBarHeight, screen.width(), kToolBarHeight));
  toolBar_->setTranslucent(false);
  const auto item = [](const std::shared_ptr<UIButton>& button) { return std::make_shared<UIBarButtonItem>(button); };
  const auto fixed = [](CGFloat width) {
    auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace, nullptr);
    space->setWidth(width);
    return space;
  };
  const auto flexible = [] { return std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace, nullptr); };
  // The two fixed spaces push the comment button away from the back button, and the flexible ones
  // share out the remaining width. On a screen 320 points wide the fixed ones are 36 and 18.
  toolBar_->setItems(
      {item(backButton_), fixed((screen.width() - 140) / 5), fixed((screen.width() - 140) / 10), item(commentButton_),
       flexible(), item(collectButton_), flexible(), item(shareButton_), flexible(), item(settingButton_)},
      true);
  view()->addSubview(toolBar_);

  webviewPageId_ = QString::number(webviewInfoModel_->pageId);
  // Needs collectButton_ to exist already, since it sets the star on it. It also gives
  // collectState_ its starting value from the session's list.
  showCollected(VLCollectedList::contains(VLLoginSingle::newinstance()->userCollect, webviewInfoModel_->pageId));
}

void VLInfoWebViewController::showCollected(bool collected) {
  // Here 0 means collected and 1 means not collected, the reverse of the flag that collectOnServer
  // sends.
  collectState_ = collected ? 0 : 1;
  // The filled star in the accent's darker shade: the bright one could not be read on the light tool bar.
  auto star = UIImage::imageNamed(collected ? QStringLiteral("收藏实心") : QStringLiteral("收藏空心"));
  if (star && collected) star = star->imageTintedWithColor(VLPalette::kAccentText);
  collectButton_->setImage(star, UIControlState::Normal);
}

void VLInfoWebViewController::DidChangeStatusBarFrame(const Notification&) { placeToolBar(); }

// Starts from the bottom edge of the screen and lifts the bar by 20 points for each condition that
// holds, so by 40 when both do. The frame is computed afresh each time, so repeated calls do not
// add up.
void VLInfoWebViewController::placeToolBar() {
  const CGRect screen = VLScreenClass::bounds();
  CGFloat y = screen.height() - kToolBarHeight;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) y -= 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight) y -= 20;
  toolBar_->setFrame(CGRect(0, y, screen.width(), kToolBarHeight));
}

// Actions

void VLInfoWebViewController::back() {
  // Taken before the pop, because a popped controller may no longer have a navigation controller,
  // and the bar colour is still to be set after it.
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->popViewControllerAnimated(true);
  navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

void VLInfoWebViewController::comment() {
  // Logged ahead of the checks, so taps refused for lack of a network or a login are counted too.
  AnalyticsKit::event(QStringLiteral("clickCommentButton"));
  if (!reachable()) return VLToast::show(view(), VLToast::kNetworkFailure);
  if (!VLWhetherLoginModel::userWhetherLogin()) return VLToast::show(view(), QStringLiteral("请先登录再评论"));
  // Makes room for the comment input bar. The table controller shows this bar again when dragging
  // the table ends an edit with no text or finds none running.
  toolBar_->setHidden(true);
}

void VLInfoWebViewController::collect() {
  if (!reachable()) return VLToast::show(view(), VLToast::kNetworkFailure);
  // A second tap is dropped while a server request is open. collectState_ changes only with the
  // answer, so that tap would otherwise repeat the same request.
  if (collecting_) return;
  // This is the present state, and the calls below pass its opposite: a collected article is
  // un-collected, and the other way round.
  const bool collected = collectState_ == 0;
  if (VLWhetherLoginModel::userWhetherLogin()) {
    AnalyticsKit::event(collected ? QStringLiteral("cancelCollect") : QStringLiteral("collect"));
    collectOnServer(!collected);
  } else {
    collectLocally(!collected);
  }
}

void VLInfoWebViewController::collectLocally(bool collect) {
  auto session = VLLoginSingle::newinstance();
  if (collect) {
    AnalyticsKit::event(QStringLiteral("collect"));
    VLWebviewFootAndCollectModel::deleteHavecollect(webviewInfoModel_);
    // Only the insert decides the outcome; the result of the delete before it is not looked at. On
    // failure the star, the session list and the other screens are left as they were.
    if (!VLWebviewFootAndCollectModel::insertCollect(webviewInfoModel_))
      return VLToast::show(view(), QStringLiteral("收藏失败"));
    showCollected(true);
    VLToast::show(view(), QStringLiteral("收藏成功"));
    session->userCollect = VLCollectedList::appending(session->userCollect, webviewInfoModel_->pageId);
    VLSessionFiles::postSessionChanged();
    return;
  }
  // Un-collecting counts only once the row is gone.
  if (!VLWebviewFootAndCollectModel::deleteCollect(webviewInfoModel_))
    return VLToast::show(view(), QStringLiteral("取消收藏失败"));
  AnalyticsKit::event(QStringLiteral("cancelCollect"));
  showCollected(false);
  VLToast::show(view(), QStringLiteral("取消收藏"));
  session->userCollect = VLCollectedList::removing(session->userCollect, webviewInfoModel_->pageId);
  VLSessionFiles::postSessionChanged();
  // Posted last, so that a receiver that reads the session's list finds the article already
  // removed.
  postUncollected();
}

void VLInfoWebViewController::collectOnServer(bool collect) {
  collecting_ = true;
  // One handler serves accepted and refused replies, because the verdict is read from
  // collectResult: 1 applies the change and any other value shows the failure text. Until then the
  // star keeps its old state.
  auto answered = [this, collect](const QJsonObject& reply) {
    collecting_ = false;
    if (jsonInt(reply, u"collectResult") == 1) return serverAccepted(collect);
    VLToast::show(view(), collect ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
  };
  requests_
      .post(VLServerBase::longBase() + QStringLiteral("/user/doCollect"),
            VLPostParametersModel::setCollectParameters(webviewInfoModel_->pageId, collect ? 1 : 0))
      .onAccepted(answered)
      .onRefused(answered)
      .onFailed([this] {
        // Cleared here as well as in the answer handler; otherwise one failed request would block
        // the collect button for as long as the screen lives.
        collecting_ = false;
        requests_.toast(VLToast::kNetworkFailure);
      })
      .send();
}

// Called only after the server has confirmed the change, so the star, the list and the message are
// updated without a further check.
void VLInfoWebViewController::serverAccepted(bool collect) {
  auto session = VLLoginSingle::newinstance();
  showCollected(collect);
  if (collect) {
    session->userCollect = VLCollectedList::appending(session->userCollect, webviewInfoModel_->pageId);
    VLToast::show(view(), QStringLiteral("收藏成功"));
    return;
  }
  session->userCollect = VLCollectedList::removing(session->userCollect, webviewInfoModel_->pageId);
  VLToast::show(view(), QStringLiteral("取消收藏"));
  postUncollected();
}

void VLInfoWebViewController::postUncollected() {
  // The page id travels with the notification, so a receiver can tell which article was
  // un-collected without asking this screen.
  NotificationCenter::defaultCenter().postNotificationName(
      kRefreshCollect, nullptr, {{kRefreshCollectPageId, QVariant::fromValue(webviewInfoModel_->pageId)}});
}

void VLInfoWebViewController::share() {
  AnalyticsKit::event(QStringLiteral("share"));
  if (!reachable()) return VLToast::show(view(), VLToast::kNetworkFailure);
  shareView_ = VLShareView::shareInstance();
  // The share callback can run after the screen has been closed. Holding the page weakly lets it
  // go in the meantime, and a share that finishes then is not reported.
  std::weak_ptr<VLInfoWebViewController> weak = weakSelf(this);
  const qint64 pageId = webviewInfoModel_->pageId;
  shareView_->share([weak, pageId](bool success) {
    auto screen = weak.lock();
    if (!success || !screen) return;
    // The address ends in the page id and the user id. The page id is fixed when the button is
    // tapped, while the user id is read when the share succeeds, so a login in between is taken
    // into account.
    screen->shareSucceed(QStringLiteral("%1/page/transmit/%2/%3")
                             .arg(VLServerBase::longBase())
                             .arg(pageId)
                             .arg(VLLoginSingle::newinstance()->userID));
  });
  shareView_->shareViewWithVc(sharedController(), webviewInfoModel_->imagestr, nullptr,
                              QStringLiteral("新鲜·新潮·心意—Vorla为你每日精选"), webviewInfoModel_->textString,
                              QStringLiteral("%1/share/getPageInfo/%2").arg(VLServerBase::longBase()).arg(pageId));
}

void VLInfoWebViewController::shareSucceed(const QString& address) {
  // Sent outside the request sender: a finished share is recorded even when the page has gone by its answer.
  VLHTTPTool::postRequestWithUrlStr(
      address, std::nullopt, [](const QJsonValue&) {}, [](const NSError&) {});
}

void VLInfoWebViewController::setting() {
  // The font names are passed in the order in which clickedButtonAtIndex looks them up, so both
  // have to use the same list.
  actionSheet_ = std::make_shared<UIActionSheet>(
      QStringLiteral("设置字体"), weakSelf(this),
      QStringLiteral("取消"), QString(), VLArticlePageScripts::fontSizeNames());
  actionSheet_->showInView(view().get());
}

void VLInfoWebViewController::clickedButtonAtIndex(UIActionSheet&, qint64 buttonIndex) {
  const QStringList names = VLArticlePageScripts::fontSizeNames();
  // Filters out buttons that are not font sizes, such as cancel. With three names, 0 to 2 pass and
  // -1 or 3 is ignored.
  if (buttonIndex < 0 || buttonIndex >= names.size()) return;
  const QString name = names[buttonIndex];
  if (const auto script = VLArticlePageScripts::fontSizeScript(name)) {
    infoTableVC_->webview()->stringByEvaluatingJavaScriptFromString(*script);
    // Has to follow the script, because a new font size changes the height of the text, and the
    // article's row would otherwise keep the old one.
    infoTableVC_->measureBodyHeight();
  }
  // The choice is stored in the shared settings even when the name has no script and the open page
  // stays unchanged.
  VLCommonSingleValueModel::newinstance()->fontSizeStr = name;
}

// Appearance

void VLInfoWebViewController::viewWillAppear(bool) {
  // The screen can appear many times, for example when a pushed screen is popped, and this check
  // keeps it from subscribing again. The subscription is not dropped in viewWillDisappear.
  if (!statusBarSubscription_.isActive()) {
    statusBarSubscription_ = NotificationCenter::defaultCenter().addObserver(
        this, &VLInfoWebViewController::DidChangeStatusBarFrame, UIApplicationWillChangeStatusBarFrameNotification);
  }
  // The bar was first placed without regard to the status bar, which may also have changed while
  // the screen was hidden, so it is placed again on each appearance.
  placeToolBar();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
  for (const QString& name : articleScreenPageViews()) AnalyticsKit::beginLogPageView(name);
}

void VLInfoWebViewController::viewWillDisappear(bool) {
  // The status bar style belongs to the whole application, so without this the dark text set for
  // the article would stay on the next screen.
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  for (const QString& name : articleScreenPageViews()) AnalyticsKit::endLogPageView(name);
}
