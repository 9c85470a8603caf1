#pragma once
// The article page's web pane: the article's web view inside the top inset of the page's comment table, its
// load (which also records the visit), the scripts run once it has loaded and the body height taken into the
// inset, the loading animation, the failure view with its retry, and the photo browser over the article's
// pictures with saving to the album. Owned by its page, which it serves as the web view's, the failure view's and
// the browser's delegate for as long as the page lives.

#include "VLWebViewLadFailViewDelegte.h"

#include "Other/GalPhotoBroswerDelegate.h"
#include "UIKit/UIWebView.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

class GalPhotoBroswer;
class UIView;
class VLDefineGifView;
class VLInfoTableViewController;
class VLWebViewLoadFailView;

class VLArticleWebPane : public UIWebViewDelegate, public VLWebViewLadFailViewDelegte, public GalPhotoBroswerDelegate {
public:
  explicit VLArticleWebPane(VLInfoTableViewController& page);
  ~VLArticleWebPane() override;

  // Made on first use, a screen high, above the table's content.
  std::shared_ptr<UIWebView> webview();
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView() const { return webviewLoadFailView_; }
  std::shared_ptr<VLDefineGifView> defineGifView() const { return defineGifView_; }
  std::shared_ptr<GalPhotoBroswer> broser() const { return broser_; }
  const QStringList& imageUrlArray() const { return imageUrlArray_; }
  double cellHeight() const { return cellHeight_; }
  void setCellHeight(double height) { cellHeight_ = height; }

  void showFail();
  void addGifView();
  void removeloadingIndicator();
  // The height read when the article has loaded: the article's top at the top of the table.
  void applyBodyHeight(double height);
  // A later height (pictures that loaded late, another font size): the block follows the text, and the article
  // stays where the reader has it.
  void followBodyHeight(double height);
  // Reads the body's height again and follows it.
  void measureBodyHeight();

  // VLWebViewLadFailViewDelegte: loads the article again and records the visit.
  void sendRequest() override;
  // UIWebViewDelegate:
  bool shouldStartLoadWithRequest(UIWebView& webView, const QUrl& request,
                                  UIWebViewNavigationType navigationType) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override;
  // GalPhotoBroswerDelegate: the picture on screen goes to the album, fetched off the main thread.
  void saveImage() override;

private:
  // A handle that lives as long as the page that owns this pane.
  std::shared_ptr<VLArticleWebPane> shared();
  void previewImage(const QUrl& request);
  // The table's top inset and the web view hold the article's height.
  void setBodyHeight(double height);
  void writeToAlbum(const std::optional<QByteArray>& bytes);

  VLInfoTableViewController& page_;
  double cellHeight_ = 0;
  // The loaded article's height has been read.
  bool heightTaken_ = false;
  QStringList imageUrlArray_;
  std::shared_ptr<UIWebView> webview_;
  std::shared_ptr<VLDefineGifView> defineGifView_;
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView_;
  std::shared_ptr<GalPhotoBroswer> broser_;
};
