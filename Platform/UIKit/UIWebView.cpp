#include "UIWebView.h"

#include "UIScreen.h"
#include "UITouch.h"
#include "WebEngineHost.h"
#include "WebEngineLoader.h"
#include "UIViewAnimation.h"
#include "WindowHost.h"

#include "Foundation/RunLoop.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

struct UIWebView::Event {
  enum class Kind { Decide, Started, Finished, Failed } kind;
  QUrl url;
  UIWebViewNavigationType type = UIWebViewNavigationType::Other;
  NSError error;
};

namespace {

UIWebViewNavigationType typeFor(WebEngineHost::NavigationKind kind) {
  switch (kind) {
    case WebEngineHost::NavigationKind::LinkClicked: return UIWebViewNavigationType::LinkClicked;
    case WebEngineHost::NavigationKind::FormSubmitted: return UIWebViewNavigationType::FormSubmitted;
    case WebEngineHost::NavigationKind::BackForward: return UIWebViewNavigationType::BackForward;
    case WebEngineHost::NavigationKind::Reload: return UIWebViewNavigationType::Reload;
    case WebEngineHost::NavigationKind::FormResubmitted: return UIWebViewNavigationType::FormResubmitted;
    default: return UIWebViewNavigationType::Other;
  }
}

// Counts as external work of the main run loop for as long as it lives.
struct PictureWorkHold {
  PictureWorkHold() { RunLoop::main().beginExternalWork(); }
  ~PictureWorkHold() { RunLoop::main().endExternalWork(); }
  PictureWorkHold(const PictureWorkHold&) = delete;
  PictureWorkHold& operator=(const PictureWorkHold&) = delete;
};

const QColor kWebPageWhite(Qt::white);

// How far a finger may move and still tap, in points.
constexpr double kTapMovement = 10;

// Clicks the element under a point of the page (CSS pixels from its top left). A page without a window has no
// viewport, so no hit test of its own: the element is the last in document order whose box holds the point,
// which is the innermost of those nested there.
QString pageTapScript(const CGPoint& point) {
  return QStringLiteral(
             "(function(x,y){var hit=null;var all=document.body?document.body.getElementsByTagName('*'):[];"
             "for(var i=0;i<all.length;i++){var box=all[i].getBoundingClientRect();"
             "if(x>=box.left&&x<box.right&&y>=box.top&&y<box.bottom)hit=all[i];}"
             "hit=hit||document.body;if(!hit)return;"
             "hit.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true,view:window,"
             "clientX:x,clientY:y}));})(%1,%2)")
      .arg(point.x())
      .arg(point.y());
}

}  // namespace

void UIWebView::registerApplicationSchemes(const QStringList& schemes) {
  WebEngineLoader::registerApplicationSchemes(schemes);
}

UIWebView::UIWebView(const CGRect& frame) : UIView(frame) {}

UIWebView::~UIWebView() = default;

WebEngineHost& UIWebView::host() {
  if (host_) return *host_;
  WebEngineHost::Callbacks callbacks;
  callbacks.decide = [this](const QUrl& url, WebEngineHost::NavigationKind kind) { return decide(url, typeFor(kind)); };
  callbacks.started = [this] { deliver({Event::Kind::Started, {}, {}, {}}); };
  callbacks.finished = [this] { deliver({Event::Kind::Finished, {}, {}, {}}); };
  callbacks.failed = [this](const NSError& error) { deliver({Event::Kind::Failed, {}, {}, error}); };
  callbacks.settled = [this] {
    if (std::exchange(pictureWaits_, false)) setNeedsPicture();
  };
  host_ = std::make_unique<WebEngineHost>(std::move(callbacks));
  layoutWidth_ = bounds().width();
  host_->setLayoutWidth(layoutWidth_);
  return *host_;
}

QUrl UIWebView::delegateURL(const QUrl& engineURL) const {
  if (!htmlBase_ || engineURL.scheme() != QLatin1String("data")) return engineURL;
  return htmlBase_->isEmpty() ? QUrl(QStringLiteral("about:blank")) : *htmlBase_;
}

bool UIWebView::decide(const QUrl& engineURL, UIWebViewNavigationType type) {
  const QUrl url = delegateURL(engineURL);
  if (auto approved = std::find(approved_.begin(), approved_.end(), engineURL); approved != approved_.end()) {
    approved_.erase(approved);
    request_ = url;
    return true;
  }
  // The engine wants its answer now; while a script evaluation waits, the delegate is asked afterwards and the
  // navigation is made again if it says yes.
  if (host_->isEvaluating() || !queue_.empty()) {
    deliver({Event::Kind::Decide, engineURL, type, {}});
    return false;
  }
  auto delegate = delegate_.lock();
  const WeakPtr<UIWebView> alive = weakFactory_.weakPtr();
  ++deciding_;
  const bool allowed = !delegate || delegate->shouldStartLoadWithRequest(*this, url, type);
  if (!alive) return false;
  --deciding_;
  if (allowed) request_ = url;
  return allowed;
}

void UIWebView::deliver(Event event) {
  if (host_ && (host_->isEvaluating() || !queue_.empty() || flushScheduled_)) {
    queue_.push_back(std::move(event));
    if (!flushScheduled_ && !host_->isEvaluating()) {
      flushScheduled_ = true;
      RunLoop::main().post([weak = weakFactory_.weakPtr()] {
        if (weak) weak->flushQueue();
      });
    }
    return;
  }
  run(event);
}

void UIWebView::flushQueue() {
  flushScheduled_ = false;
  const WeakPtr<UIWebView> alive = weakFactory_.weakPtr();
  while (!queue_.empty()) {
    // A delegate that evaluates a script lets new calls queue up; they wait for the next flush.
    if (host_->isEvaluating()) return;
    Event event = std::move(queue_.front());
    queue_.pop_front();
    run(event);
    // The delegate may have let the web view go.
    if (!alive) return;
  }
}

void UIWebView::run(const Event& event) {
  auto delegate = delegate_.lock();
  switch (event.kind) {
    case Event::Kind::Decide: {
      const QUrl url = delegateURL(event.url);
      const WeakPtr<UIWebView> alive = weakFactory_.weakPtr();
      ++deciding_;
      const bool allowed = !delegate || delegate->shouldStartLoadWithRequest(*this, url, event.type);
      if (!alive) return;
      --deciding_;
      if (allowed) {
        approved_.push_back(event.url);
        host().load(event.url);
      }
      return;
    }
    case Event::Kind::Started:
      if (delegate) delegate->webViewDidStartLoad(*this);
      return;
    case Event::Kind::Finished:
      htmlBase_.reset();
      pageLoaded_ = true;
      setNeedsPicture();
      if (delegate) delegate->webViewDidFinishLoad(*this);
      return;
    case Event::Kind::Failed:
      htmlBase_.reset();
      if (delegate) delegate->didFailLoadWithError(*this, event.error);
      return;
  }
}

void UIWebView::loadRequest(const QUrl& request) {
  // Asked from inside a navigation decision: the engine is not re-entered, the load follows right after.
  if (deciding_ > 0) {
    RunLoop::main().post([weak = weakFactory_.weakPtr(), request] {
      if (weak) weak->loadRequest(request);
    });
    return;
  }
  htmlBase_.reset();
  loadWhenStarted([this, request] { host().load(request); });
}

void UIWebView::loadHTMLString(const QString& string, const QUrl& baseURL) {
  if (deciding_ > 0) {
    RunLoop::main().post([weak = weakFactory_.weakPtr(), string, baseURL] {
      if (weak) weak->loadHTMLString(string, baseURL);
    });
    return;
  }
  htmlBase_ = baseURL;
  loadWhenStarted([this, string, baseURL] { host().setHtml(string, baseURL); });
}

void UIWebView::loadWhenStarted(std::function<void()> load) {
  if (host_ || WebEngineLoader::isLoaded()) {
    pendingLoad_ = {};
    load();
    return;
  }
  // The engine's start holds the main thread for a moment: the screen that asked for it is painted first, and
  // where it slides in (a pushed screen), once it has come to rest.
  const bool waiting = bool(pendingLoad_);
  pendingLoad_ = std::move(load);
  if (waiting) return;
  const auto weak = weakFactory_.weakPtr();
  WindowHost::afterNextFrame(
      [weak] {
        if (!weak) return;
        if (auto load = std::exchange(weak->pendingLoad_, {})) load();
      },
      [weak] { return !weak || !weak->isMoving(); });
}

bool UIWebView::isMoving() const {
  for (const UIView* view = this; view; view = view->superview())
    if (UIViewAnimation::isAnimating(*view)) return true;
  return false;
}

QString UIWebView::stringByEvaluatingJavaScriptFromString(const QString& script) {
  WebEngineHost& engine = host();
  const QString result = engine.evaluate(script);
  // The script may have changed the page.
  setNeedsPicture();
  if (!engine.isEvaluating() && !queue_.empty() && !flushScheduled_) {
    flushScheduled_ = true;
    RunLoop::main().post([weak = weakFactory_.weakPtr()] {
      if (weak) weak->flushQueue();
    });
  }
  return result;
}

void UIWebView::stopLoading() {
  pendingLoad_ = {};
  if (host_) host_->stop();
}

void UIWebView::reload() {
  if (host_) host_->reload();
}

bool UIWebView::canGoBack() const { return host_ && host_->canGoBack(); }

void UIWebView::goBack() {
  if (host_) host_->goBack();
}

bool UIWebView::isLoading() const { return bool(pendingLoad_) || (host_ && host_->isLoading()); }

void UIWebView::setNeedsPicture() {
  if (!pageLoaded_ || pictureScheduled_) return;
  pictureScheduled_ = true;
  auto work = std::make_shared<PictureWorkHold>();
  RunLoop::main().post([weak = weakFactory_.weakPtr(), work] {
    if (!weak) return;
    weak->pictureScheduled_ = false;
    weak->renderPicture();
  });
}

void UIWebView::renderPicture() {
  // One picture at a time: changes made meanwhile are drawn once it is in.
  if (rendering_) {
    renderAgain_ = true;
    return;
  }
  // The engine cannot draw a page that is being replaced; the next finished load asks again, or the end of a
  // navigation that was refused.
  if (!host_ || host_->isNavigating() || !queue_.empty()) {
    pictureWaits_ = host_ != nullptr;
    return;
  }
  rendering_ = true;
  // At least the screen's scale, more where the desktop's screen is denser, so the page stays sharp there.
  const double scale = std::max(UIScreen::mainScreen().scale(), qGuiApp->devicePixelRatio());
  pictureSize_ = bounds().size();
  auto work = std::make_shared<PictureWorkHold>();
  host().renderPicture(pictureSize_, scale, [weak = weakFactory_.weakPtr(), scale, work](const QImage& picture) {
    if (weak) weak->pictureRendered(picture, scale);
  });
}

void UIWebView::pictureRendered(const QImage& picture, double scale) {
  rendering_ = false;
  if (!picture.isNull()) {
    picture_ = picture;
    picture_.setDevicePixelRatio(scale);
    scrollView_.setContentSize(picture_.deviceIndependentSize());
    setNeedsDisplay();
  }
  if (renderAgain_) {
    renderAgain_ = false;
    setNeedsPicture();
  }
}

bool UIWebView::ScrollView::canScrollBy(const CGPoint& delta) const {
  const CGSize room = contentSize_ - owner_.bounds().size();
  const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
  return scrollEnabled_ && !delta.isNull() && (vertical ? room.height() : room.width()) > 0;
}

void UIWebView::ScrollView::scrollBy(const CGPoint& delta) {
  const CGSize room = contentSize_ - owner_.bounds().size();
  const CGPoint moved = contentOffset_ + delta;
  setContentOffset(CGPoint(std::clamp(moved.x(), 0.0, std::max(0.0, room.width())),
                           std::clamp(moved.y(), 0.0, std::max(0.0, room.height()))));
}

void UIWebView::layoutSubviews() {
  UIView::layoutSubviews();
  const double width = bounds().width();
  if (host_ && width != layoutWidth_) {
    layoutWidth_ = width;
    host_->setLayoutWidth(width);
  }
  if (bounds().size() != pictureSize_) setNeedsPicture();
}

void UIWebView::touchesBegan(const UITouchList& touches, UIEvent*) {
  tapStart_.reset();
  dragPoint_.reset();
  if (touches.size() != 1) return;
  tapStart_ = touches.front()->locationInView(this);
  dragPoint_ = tapStart_;
}

void UIWebView::touchesMoved(const UITouchList& touches, UIEvent*) {
  if (!dragPoint_ || touches.empty()) return;
  const CGPoint location = touches.front()->locationInView(this);
  if (tapStart_) {
    const CGPoint moved = location - *tapStart_;
    if (std::hypot(moved.x(), moved.y()) <= kTapMovement) return;
    tapStart_.reset();
  }
  // The page follows the finger from where it first went down.
  if (scrollView_.isScrollEnabled()) scrollView_.scrollBy(*dragPoint_ - location);
  dragPoint_ = location;
}

void UIWebView::touchesEnded(const UITouchList& touches, UIEvent* event) {
  touchesMoved(touches, event);
  dragPoint_.reset();
  if (const auto start = std::exchange(tapStart_, std::nullopt)) tapPage(*start);
}

void UIWebView::touchesCancelled(const UITouchList&, UIEvent*) {
  tapStart_.reset();
  dragPoint_.reset();
}

void UIWebView::tapPage(const CGPoint& point) {
  if (!pageLoaded_ || !host_ || host_->isNavigating()) return;
  stringByEvaluatingJavaScriptFromString(pageTapScript(point + scrollView_.contentOffset()));
}

void UIWebView::drawRect(QPainter& painter, const CGRect& rect) {
  painter.fillRect(rect, kWebPageWhite);
  if (picture_.isNull()) return;
  const CGPoint offset = scrollView_.contentOffset();
  // The page scrolls within the view: what it scrolled past is not drawn over the views beside it.
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawImage(QPointF(rect.x() - offset.x(), rect.y() - offset.y()), picture_);
}
