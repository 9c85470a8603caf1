/*
 * Loads the article into a web view that lies in the comment table's top inset, so that article
 * and comments scroll as one. When a load finishes, one script answer brings the body height,
 * which sizes the inset, and the picture list. From then on the page talks back through
 * navigations that are refused but read: a changed height goes to followBodyHeight(), a tapped
 * picture to previewImage(). The picture list also serves saveImage(), which finds the picture by
 * the browser's index.
 */
#include "VLArticleWebPane.h"

#include "VLArticlePageScripts.h"
#include "VLInfoTableViewController.h"
#include "VLWebViewLoadFailView.h"

#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Network/SynchronousRequest.h"
#include "Other/GalPhotoBroswer.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLScreenClass.h"
#include "Other/VLToast.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/UIImage.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewAnimation.h"

#include <algorithm>

namespace {

const QString kPreviewScheme = QStringLiteral("image-preview");

// One spelling of an address, so that the page's own escapes and the engine's compare equal.
QString normalizedAddress(const QString& address) { return QString::fromLatin1(QUrl(address).toEncoded()); }

}  // namespace

VLArticleWebPane::VLArticleWebPane(VLInfoTableViewController& page) : page_(page) {}

VLArticleWebPane::~VLArticleWebPane() {
  // The web view is handed out as a shared pointer and may outlive the pane, so it must not keep
  // it as its delegate.
  if (webview_) webview_->setDelegate({});
}

std::shared_ptr<VLArticleWebPane> VLArticleWebPane::shared() {
  // The pointer shares the page's reference count but points to the pane. A strong copy therefore
  // keeps the whole page alive, and a weak one expires with the page.
  return std::shared_ptr<VLArticleWebPane>(sharedSelf(&page_), this);
}

std::shared_ptr<UIWebView> VLArticleWebPane::webview() {
  if (webview_) return webview_;
  const CGRect screen = VLScreenClass::bounds();
  // The frame ends at y = 0, where the table's content begins. Its own scrolling is off because
  // the table does the scrolling.
  webview_ = std::make_shared<UIWebView>(CGRect(0, -screen.height(), screen.width(), screen.height()));
  webview_->scrollView().setScrollEnabled(false);
  webview_->scrollView().setScrollsToTop(false);
  webview_->setDelegate(shared());
  return webview_;
}

void VLArticleWebPane::sendRequest() {
  const auto article = page_.webviewInfoModel();
  webview()->loadRequest(QUrl(article->shareURL));
  if (webviewLoadFailView_) webviewLoadFailView_->removeFromSuperview();
  // The article's earlier record is deleted first; in the other order the visit just recorded
  // would go too.
  VLWebviewFootAndCollectModel::deleteFooter(article);
  VLWebviewFootAndCollectModel::insertFootMaskSQL(article);
}

// Loading finished

void VLArticleWebPane::webViewDidFinishLoad(UIWebView& webView) {
  // The scripts run here, in the article's own document (sent while the load starts they would reach the page
  // being replaced), all in one evaluation.
  const auto loaded = VLArticlePageScripts::loadedPage(webView.stringByEvaluatingJavaScriptFromString(
      VLArticlePageScripts::loadedPageScript(VLCommonSingleValueModel::newinstance()->fontSizeStr)));
  applyBodyHeight(loaded.height);
  // Scheduled whatever height came back, so the loading animation also ends for a page that gave
  // no answer.
  dispatchAfter(VLInfoTableViewController::kLoadingEndDelay, [weak = weakSelf(&page_)] {
    if (auto page = weak.lock()) page->removeloadingIndicator();
  });
  imageUrlArray_ = loaded.images;
}

void VLArticleWebPane::applyBodyHeight(double height) {
  // Zero means that the page reported no height. heightTaken_ is then left as it is, so after a
  // first load without an answer later reports are still ignored.
  if (height == 0) return;
  heightTaken_ = true;
  setBodyHeight(height);
  // With a top inset of height, the offset -height shows the article's first line at the table's
  // top.
  page_.commentTableView()->setContentOffset(CGPoint(0, -height), false);
}

void VLArticleWebPane::followBodyHeight(double height) {
  // Before the article has measured itself, the document may still be the one it replaces.
  if (!heightTaken_ || height <= 0 || height == cellHeight_) return;
  const auto table = page_.commentTableView();
  const CGPoint offset = table->contentOffset();
  // The offset and the growth are both taken before setBodyHeight(), which changes the inset and
  // overwrites cellHeight_.
  const double grown = height - cellHeight_;
  setBodyHeight(height);
  // The reader's distance from the article's top is kept: when 1000 grows to 1200, an offset of
  // -600 becomes -800, 400 below the top both times. The lower bound matters when the table is
  // pulled past its top: at -1250, a change from 1200 to 1000 gives -1000 and not -1050.
  table->setContentOffset(CGPoint(offset.x(), std::max(-height, offset.y() - grown)), false);
}

void VLArticleWebPane::measureBodyHeight() {
  // A height that has been taken also means that webview_ exists, since setBodyHeight() has used
  // it. An answer that is no number reads as 0, which followBodyHeight() ignores.
  if (!heightTaken_) return;
  followBodyHeight(
      webview_->stringByEvaluatingJavaScriptFromString(VLArticlePageScripts::bodyHeightScript()).toDouble());
}

// Inset, frame and cellHeight_ must change together: for 1500 the web view spans -1500 to 0 and
// exactly fills the inset.
void VLArticleWebPane::setBodyHeight(double height) {
  cellHeight_ = height;
  page_.commentTableView()->setContentInset({height, 0, 0, 0});
  webview_->setFrame(CGRect(0, -height, VLScreenClass::bounds().width(), height));
  webview_->scrollView().setScrollEnabled(false);
}

// Navigation decisions

bool VLArticleWebPane::shouldStartLoadWithRequest(UIWebView&, const QUrl& request, UIWebViewNavigationType) {
  if (request.scheme() == kPreviewScheme) {
    previewImage(request);
    return false;
  }
  if (const auto height = VLArticlePageScripts::reportedHeight(request)) {
    followBodyHeight(*height);
    return false;
  }
  // The page's own "myweb:" signals are heard, never loaded; only the web may be loaded, never the machine's files.
  const QString scheme = request.scheme().toLower();
  // Other schemes, "about" and "file" among them, are refused as well.
  return scheme == u"http" || scheme == u"https";
}

void VLArticleWebPane::previewImage(const QUrl& request) {
  // Drops the scheme and its colon, 14 characters. Both sides of the comparison are normalized, as
  // the page and the engine may escape the same address differently.
  const QString tapped = normalizedAddress(request.toString(QUrl::FullyEncoded).mid(kPreviewScheme.size() + 1));
  for (qsizetype i = 0; i < imageUrlArray_.size(); ++i) {
    if (normalizedAddress(imageUrlArray_[i]) != tapped) continue;
    // A picture that appears twice opens one browser, at its first place.
    std::vector<GalPhotoBroswer::Photo> photos(imageUrlArray_.begin(), imageUrlArray_.end());
    // The browser gets the pictures in the order of imageUrlArray_ and opens at i, so its index
    // can be used on that list in saveImage().
    broser_ = GalPhotoBroswer::initWithImageArray(std::move(photos), i, 0);
    broser_->setDelegate(shared());
    broser_->show();
    return;
  }
}

// Failure

void VLArticleWebPane::didFailLoadWithError(UIWebView&, const NSError& error) {
  // A load cut short by the next one is no failure of the article.
  if (error.code() == NSURLErrorCancelled) return;
  showFail();
}

void VLArticleWebPane::showFail() {
  const CGRect screen = VLScreenClass::bounds();
  // Kept in the member so that sendRequest() can take it off the page on a retry.
  webviewLoadFailView_ = std::make_shared<VLWebViewLoadFailView>(CGRect(0, 0, screen.width(), screen.height() - 100));
  webviewLoadFailView_->setDelegate(shared());
  page_.view()->addSubview(webviewLoadFailView_);
}

// Saving a picture

void VLArticleWebPane::saveImage() {
  // The index is checked against the list as it is now, because a load that finished while the
  // browser was open has replaced it.
  if (!broser_ || broser_->index() < 0 || broser_->index() >= imageUrlArray_.size()) return;
  const QUrl address(imageUrlArray_[broser_->index()]);
  // The fetch blocks, so it runs off the main thread with its own copy of the address. The weak
  // handle lets the page go in the meantime; the bytes are then dropped.
  Dispatch::globalAsync<std::optional<QByteArray>>(
      [address] { return SynchronousRequest::dataWithContentsOfURL(address); },
      [weak = std::weak_ptr<VLArticleWebPane>(shared())](std::optional<QByteArray> bytes) {
        if (auto pane = weak.lock()) pane->writeToAlbum(bytes);
      });
}

void VLArticleWebPane::writeToAlbum(const std::optional<QByteArray>& bytes) {
  // A failed download and bytes that are no picture both end as a null image, and so in the same
  // message.
  auto image = bytes ? UIImage::imageWithData(*bytes) : nullptr;
  // A strong copy, so that the toast still has its view if broser_ is replaced before the album
  // answers.
  std::shared_ptr<UIView> over = broser_;
  if (!image) {
    VLToast::show(over, QStringLiteral("图片存储失败"));
    return;
  }
  UIImageWriteToSavedPhotosAlbum(image, [weak = std::weak_ptr<VLArticleWebPane>(shared()), over](const QString& error) {
    if (weak.lock())
      VLToast::show(over, error.isEmpty() ? QStringLiteral("图片存储成功") : QStringLiteral("图片存储失败"));
  });
}

// Loading animation

void VLArticleWebPane::addGifView() {
  const CGRect screen = VLScreenClass::bounds();
  defineGifView_ =
      std::make_shared<VLDefineGifView>(CGRect(0, 0, screen.width(), screen.height()), -50, QStringLiteral("loading"));
  page_.view()->addSubview(defineGifView_);
}

void VLArticleWebPane::removeloadingIndicator() {
  // The animation holds the two views themselves and so does not depend on the pane.
  auto gif = defineGifView_;
  auto table = page_.commentTableView();
  UIViewAnimation::animateWithDuration(VLInfoTableViewController::kLoadingFadeSeconds, [gif, table] {
    if (gif) gif->removeFromSuperview();
    table->setAlpha(1);
  });
}
