#pragma once
// The phone's web view: a page loaded from a URL or from an HTML text, scripts evaluated synchronously, and a
// delegate asked about every page navigation (script-made ones and the application's own schemes included) and
// told of starts, finishes and failures. The engine behind it (WebEngineHost) is loaded from its plugin and
// started when a web view first loads or evaluates anything. The view draws a picture of its page that the engine
// makes once after each finished load, after scripts ran in a loaded page and when the view's size changes, at
// least as tall as the view (the page's background fills it); the page's white shows until the first picture is
// ready. Making it counts as external work of the run loop. The page lays out at the view's width, for scripts as
// for the picture.
//
// The engine's start (the first load of the process) waits for the screen's next frame in which the view and the
// views holding it no longer move (WindowHost::afterNextFrame): it holds the main thread for a moment, and the
// screen that asked for it shows first, a pushed screen once it has slid in, the view counting as loading
// meanwhile.
//
// A tap on the view (a touch that ends where it began) is the page's: the element under it gets the click a
// finger's tap makes, so that its own handlers run and its links navigate (asking the delegate as ever). A touch
// that moves further drags the page along with the finger, when its scroll view scrolls.
//
// stringByEvaluatingJavaScriptFromString waits for the engine on a local event loop; delegate calls that arise
// while it waits are delivered on the main run loop after it returns, in their order. A navigation that arises
// then is held back and made once the delegate allows it.

#include "UIView.h"

#include "Foundation/NSError.h"
#include "Foundation/WeakPtrFactory.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class UIWebView;
class WebEngineHost;

enum class UIWebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Every method is optional: navigations are allowed, the rest do nothing.
class UIWebViewDelegate {
public:
  virtual ~UIWebViewDelegate() = default;
  virtual bool shouldStartLoadWithRequest(UIWebView& webView, const QUrl& request,
                                          UIWebViewNavigationType navigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView& webView) {}
  virtual void webViewDidFinishLoad(UIWebView& webView) {}
  // A navigation the delegate refused is no failure and does not come here.
  virtual void didFailLoadWithError(UIWebView& webView, const NSError& error) {}
};

class UIWebView : public UIView {
public:
  // What the web view's own scroll view is told; its content offset scrolls the page's picture.
  class ScrollView {
  public:
    explicit ScrollView(UIView& owner) : owner_(owner) {}
    CGPoint contentOffset() const { return contentOffset_; }
    void setContentOffset(const CGPoint& offset) {
      contentOffset_ = offset;
      owner_.setNeedsDisplay();
    }
    // The page's size in points, known once its picture is drawn.
    CGSize contentSize() const { return contentSize_; }
    void setContentSize(const CGSize& size) { contentSize_ = size; }
    // The wheel or a finger moves the page by `delta` within its size; the wheel only when scrolling is on and the
    // page has room along the delta's main axis.
    bool canScrollBy(const CGPoint& delta) const;
    void scrollBy(const CGPoint& delta);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrollsToTop) { scrollsToTop_ = scrollsToTop; }

  private:
    UIView& owner_;
    CGPoint contentOffset_;
    CGSize contentSize_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool scrollsToTop_ = true;
  };

  // The application's own URL schemes ("myweb", "image-preview"): call before the first web view loads anything.
  static void registerApplicationSchemes(const QStringList& schemes);

  explicit UIWebView(const CGRect& frame = {});
  ~UIWebView() override;

  std::weak_ptr<UIWebViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadRequest(const QUrl& request);
  void loadHTMLString(const QString& string, const QUrl& baseURL);
  QString stringByEvaluatingJavaScriptFromString(const QString& script);
  void stopLoading();
  void reload();
  bool canGoBack() const;
  void goBack();
  bool isLoading() const;
  // The URL of the page shown or being loaded; the base URL for an HTML text ("about:blank" when none was given).
  QUrl request() const { return request_; }

  ScrollView& scrollView() { return scrollView_; }
  const ScrollView& scrollView() const { return scrollView_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

  // UIView:
  QString className() const override { return QStringLiteral("UIWebView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void layoutSubviews() override;
  // UIResponder:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;

private:
  struct Event;
  WebEngineHost& host();
  bool decide(const QUrl& url, UIWebViewNavigationType type);
  // What the delegate is shown: an HTML text's data URL stands for its base URL, as on the phone.
  QUrl delegateURL(const QUrl& engineURL) const;
  // Delivers now, or queues behind a script evaluation or earlier queued calls.
  void deliver(Event event);
  // Loads now, or once the screen's next frame is painted when this load starts the engine.
  void loadWhenStarted(std::function<void()> load);
  // Whether a view animation moves this view or one holding it.
  bool isMoving() const;
  void run(const Event& event);
  void flushQueue();
  // Asks for a new picture of a loaded page on the next turn of the run loop; changes in one turn make one.
  void setNeedsPicture();
  void renderPicture();
  void pictureRendered(const QImage& picture, double scale);
  // Clicks the element of the loaded page under a point of the view.
  void tapPage(const CGPoint& point);

  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::unique_ptr<WebEngineHost> host_;
  // A load that waits for the screen's next frame before it starts the engine.
  std::function<void()> pendingLoad_;
  std::deque<Event> queue_;
  bool flushScheduled_ = false;
  int deciding_ = 0;
  // Navigations the delegate allowed after the engine had to be answered: let through once without asking.
  std::vector<QUrl> approved_;
  // Set while an HTML text loads: the engine navigates to a data URL, the delegate sees the base URL.
  std::optional<QUrl> htmlBase_;
  QUrl request_;
  ScrollView scrollView_{*this};
  // The page as last drawn by the engine, in device pixels (its device pixel ratio set).
  QImage picture_;
  // A load finished: from then on the page has a picture to show.
  bool pageLoaded_ = false;
  bool pictureScheduled_ = false;
  bool rendering_ = false;
  bool renderAgain_ = false;
  // The view's size when its picture was asked for: the page is drawn at its width and at least its height.
  CGSize pictureSize_;
  // A picture was asked for while the page was being replaced or a refused navigation wound down.
  bool pictureWaits_ = false;
  // The width the engine lays the page out at: the view's own.
  double layoutWidth_ = 0;
  bool scalesPageToFit_ = false;
  // Where the touch that may become a tap began, in the view; none once it moved away or was cancelled.
  std::optional<CGPoint> tapStart_;
  // Where the finger last moved the page, in the view, while one is down.
  std::optional<CGPoint> dragPoint_;
  // Last member: posted calls, the engine's picture and a delegate that lets the view go find it gone.
  WeakPtrFactory<UIWebView> weakFactory_{this};
};
