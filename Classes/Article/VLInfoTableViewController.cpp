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

namespace {

const QColor kPageBackground = UIColor::colorWithRGB255(250, 250, 250);
const QString kPreviewScheme = QStringLiteral("image-preview");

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


// One spelling of an address, so that the page's own escapes and the engine's compare equal.
QString normalizedAddress(const QString& address) { return QString::fromLatin1(QUrl(address).toEncoded()); }

}  // namespace

VLInfoTableViewController::~VLInfoTableViewController() {
  if (webview_) webview_->setDelegate({});
}

std::shared_ptr<VLInfoTableViewController> VLInfoTableViewController::self() {
  return std::static_pointer_cast<VLInfoTableViewController>(sharedController());
}

void VLInfoTableViewController::viewDidLoad() {
  const CGRect screen = VLScreenClass::bounds();
  cellHeight_ = screen.height();
  view()->setBackgroundColor(UIColor::whiteColor());
  if (!webviewInfoModel_) webviewInfoModel_ = VLWebviewInfoModel::newinstance()->copy();
  pageNumber_ = 2;
  viewUnderWebHeight_ = 0;
  commentArray_.clear();
  makeBottomView();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  navigationItem()->setHidesBackButton(true);
  sendRequest();
  makeCommentTable();
  addTableFooterView();
  setToolBar();
  DidChangeStatusBarFrame();
  commentTableView_->setAlpha(0);
  view()->addSubview(commentTableView_);
  view()->bringSubviewToFront(toolBar_.get());
  if (VLWhetherReachableModel::whetherReachable()) showGifView();
}

void VLInfoTableViewController::makeCommentTable() {
  commentTableView_ = std::make_shared<UITableView>();
  commentTableView_->setDataSource(self());
  commentTableView_->setDelegate(self());
  commentTableView_->setScrollsToTop(false);
  commentTableView_->setBounces(false);
  commentTableView_->setTag(kTableTag);
  commentTableView_->setBackgroundColor(kPageBackground);
  commentTableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  commentTableView_->setContentInset({VLScreenClass::bounds().height(), 0, 0, 0});
  commentTableView_->addSubview(webview());
}

std::shared_ptr<UIWebView> VLInfoTableViewController::webview() {
  if (webview_) return webview_;
  const CGRect screen = VLScreenClass::bounds();
  webview_ = std::make_shared<UIWebView>(CGRect(0, -screen.height(), screen.width(), screen.height()));
  webview_->scrollView().setScrollEnabled(false);
  webview_->scrollView().setScrollsToTop(false);
  webview_->setDelegate(self());
  return webview_;
}

void VLInfoTableViewController::sendRequest() {
  webview()->loadRequest(QUrl(webviewInfoModel_->shareURL));
  if (webviewLoadFailView_) webviewLoadFailView_->removeFromSuperview();
  VLWebviewFootAndCollectModel::deleteFooter(webviewInfoModel_);
  VLWebviewFootAndCollectModel::insertFootMaskSQL(webviewInfoModel_);
}

// Loading finished

void VLInfoTableViewController::webViewDidFinishLoad(UIWebView& webView) {
  // The scripts run here, in the article's own document (sent while the load starts they would reach the page
  // being replaced), all in one evaluation.
  const auto loaded = VLArticlePageScripts::loadedPage(webView.stringByEvaluatingJavaScriptFromString(
      VLArticlePageScripts::loadedPageScript(VLCommonSingleValueModel::newinstance()->fontSizeStr)));
  applyBodyHeight(loaded.height);
  std::weak_ptr<VLInfoTableViewController> weak = self();
  dispatchAfter(kLoadingEndDelay, [weak] {
    if (auto page = weak.lock()) page->removeloadingIndicator();
  });
  imageUrlArray_ = loaded.images;
}

void VLInfoTableViewController::applyBodyHeight(double height) {
  if (height == 0) return;
  cellHeight_ = height;
  commentTableView_->setContentInset({height, 0, 0, 0});
  webview_->setFrame(CGRect(0, -height, VLScreenClass::bounds().width(), height));
  webview_->scrollView().setScrollEnabled(false);
  commentTableView_->setContentOffset(CGPoint(0, -height), false);
}

// Navigation decisions

bool VLInfoTableViewController::shouldStartLoadWithRequest(UIWebView&, const QUrl& request, UIWebViewNavigationType) {
  if (request.scheme() == kPreviewScheme) {
    previewImage(request);
    return false;
  }
  // The page's own "myweb:" signals are heard, never loaded; only the web may be loaded, never the machine's files.
  const QString scheme = request.scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

void VLInfoTableViewController::previewImage(const QUrl& request) {
  const QString tapped = normalizedAddress(request.toString(QUrl::FullyEncoded).mid(kPreviewScheme.size() + 1));
  for (qsizetype i = 0; i < imageUrlArray_.size(); ++i) {
    if (normalizedAddress(imageUrlArray_[i]) != tapped) continue;
    // A picture that appears twice opens one browser, at its first place.
    std::vector<GalPhotoBroswer::Photo> photos(imageUrlArray_.begin(), imageUrlArray_.end());
    broser_ = GalPhotoBroswer::initWithImageArray(std::move(photos), i, 0);
    broser_->setDelegate(self());
    broser_->show();
    return;
  }
}

// Failure

void VLInfoTableViewController::didFailLoadWithError(UIWebView&, const NSError& error) {
  // A load cut short by the next one is no failure of the article.
  if (error.code() == NSURLErrorCancelled) return;
  showFail();
}

void VLInfoTableViewController::showFail() {
  const CGRect screen = VLScreenClass::bounds();
  webviewLoadFailView_ = std::make_shared<VLWebViewLoadFailView>(CGRect(0, 0, screen.width(), screen.height() - 100));
  webviewLoadFailView_->setDelegate(self());
  view()->addSubview(webviewLoadFailView_);
}

// Saving a picture

void VLInfoTableViewController::saveImage() {
  if (!broser_ || broser_->index() < 0 || broser_->index() >= imageUrlArray_.size()) return;
  const QUrl address(imageUrlArray_[broser_->index()]);
  std::weak_ptr<VLInfoTableViewController> weak = self();
  Dispatch::globalAsync<std::optional<QByteArray>>(
      [address] { return SynchronousRequest::dataWithContentsOfURL(address); },
      [weak](std::optional<QByteArray> bytes) {
        if (auto page = weak.lock()) page->writeToAlbum(bytes);
      });
}

void VLInfoTableViewController::writeToAlbum(const std::optional<QByteArray>& bytes) {
  auto image = bytes ? UIImage::imageWithData(*bytes) : nullptr;
  std::shared_ptr<UIView> over = broser_;
  if (!image) {
    toastOver(over, QStringLiteral("图片存储失败"));
    return;
  }
  std::weak_ptr<VLInfoTableViewController> weak = self();
  UIImageWriteToSavedPhotosAlbum(image, [weak, over](const QString& error) {
    if (auto page = weak.lock())
      page->toastOver(over, error.isEmpty() ? QStringLiteral("图片存储成功") : QStringLiteral("图片存储失败"));
  });
}

void VLInfoTableViewController::toastOver(const std::shared_ptr<UIView>& view, const QString& text) {
  VLProgressHUD::setHud(view, text, kToastFactor);
}

// Loading animation, footer, input bar

void VLInfoTableViewController::addGifView() {
  const CGRect screen = VLScreenClass::bounds();
  defineGifView_ =
      std::make_shared<VLDefineGifView>(CGRect(0, 0, screen.width(), screen.height()), -50, QStringLiteral("loading"));
  view()->addSubview(defineGifView_);
}

void VLInfoTableViewController::removeloadingIndicator() {
  auto gif = defineGifView_;
  auto table = commentTableView_;
  UIViewAnimation::animateWithDuration(kLoadingFadeSeconds, [gif, table] {
    if (gif) gif->removeFromSuperview();
    table->setAlpha(1);
  });
}

void VLInfoTableViewController::addTableFooterView() {
  const CGRect screen = VLScreenClass::bounds();
  infoTableViewFooterView_ = std::make_shared<VLInfoTableViewFooterView>(CGRect(0, -30, screen.width(), 170));
  infoTableViewFooterView_->setBackgroundColor(kPageBackground);
  commentTableView_->setTableFooterView(infoTableViewFooterView_);
  const bool reachable = VLWhetherReachableModel::whetherReachable();
  if (reachable && commentArray_.empty()) {
    infoTableViewFooterView_->loadMoreTextLabel()->setText(QStringLiteral("没有更多评论了(>...<.)"));
  }
  commentTableView_->setScrollEnabled(reachable);
}

void VLInfoTableViewController::setToolBar() {
  toolBar_ = std::make_shared<VLCommentInputBar>(view()->frame().width(), QStringLiteral("说点什么吧..."),
                                                 QStringLiteral("评论"));
  toolBar_->textView()->setDelegate(self());
  std::weak_ptr<VLInfoTableViewController> weak = self();
  toolBar_->publishBtn()->addTarget(
      this,
      [weak](UIControl&) {
        if (auto page = weak.lock()) page->publishComment();
      },
      UIControlEvents::TouchUpInside);
  view()->addSubview(toolBar_);
}

// The other-info request

void VLInfoTableViewController::webviewOtherInfo() {
  const qint64 userId = VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1;
  const QString address = QStringLiteral("%1/page/getPageOtherInfo/%2/%3")
                              .arg(VLServerBase::longBase())
                              .arg(userId)
                              .arg(webviewInfoModel_->pageId);
  std::weak_ptr<VLInfoTableViewController> weak = self();
  VLHTTPTool::getRequestWithUrlStr(
      address, std::nullopt,
      [weak](const QJsonValue& reply) {
        auto page = weak.lock();
        if (!page) return;
        VLWebviewOtherInfoModel::shareInstance()->setDataWithDictionary(jsonObject(reply));
        page->takeOtherInfo();
      },
      [](const NSError&) {});
}

void VLInfoTableViewController::takeOtherInfo() {
  const auto record = VLWebviewOtherInfoModel::shareInstance();
  userChoice_ = VLServerNumber::integer<qint32>(record->userChoice);
  isSubscri_ = record->isSubscri;
  typeBgImgSrc_ = record->typeBgImgSrc;
  recomArray_ = record->recomArray;
  comNum_ = record->comNum;
  commentArray_ = record->commentArray;
  viewUnderWeb();
}

// Appearance

void VLInfoTableViewController::viewWillAppear(bool) {
  for (const QString& name : pageViews()) AnalyticsKit::beginLogPageView(name);
  applySubscriptionChanges();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  if (!keyboardShowObserver_.isActive()) {
    keyboardShowObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLInfoTableViewController::keyUp,
                                                                            UIKeyboardWillShowNotification);
    keyboardHideObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLInfoTableViewController::keyDown,
                                                                            UIKeyboardWillHideNotification);
  }
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
}

void VLInfoTableViewController::viewDidAppear(bool) {
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
}

void VLInfoTableViewController::viewWillDisappear(bool) {
  for (const QString& name : pageViews()) AnalyticsKit::endLogPageView(name);
  if (VLCommonSingleValueModel::newinstance()->istouchDownInterest) {
    NotificationCenter::defaultCenter().postNotificationName(
        QStringLiteral("FOCUS_UPDATE_%1").arg(interestItemNumber_ + 1));
  }
  commentTableView_->setScrollsToTop(false);
  if (alertView_->isVisible()) alertView_->dismissWithClickedButtonIndex(alertView_->cancelButtonIndex(), false);
}

void VLInfoTableViewController::viewDidDisappear(bool) { commentTableView_->setScrollsToTop(false); }
