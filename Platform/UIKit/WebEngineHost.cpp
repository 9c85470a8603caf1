#include "WebEngineHost.h"

#include "WebEngineBackend.h"
#include "WebEngineLoader.h"

#include "Foundation/RunLoop.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {

qint64 urlErrorCode(int netError) {
  switch (netError) {
    case -3:  // ERR_ABORTED
      return NSURLErrorCancelled;
    case -7:    // ERR_TIMED_OUT
    case -118:  // ERR_CONNECTION_TIMED_OUT
      return NSURLErrorTimedOut;
    case -100:  // ERR_CONNECTION_CLOSED
    case -101:  // ERR_CONNECTION_RESET
      return NSURLErrorNetworkConnectionLost;
    case -102:  // ERR_CONNECTION_REFUSED
    case -312:  // ERR_UNSAFE_PORT
      return NSURLErrorCannotConnectToHost;
    case -105:  // ERR_NAME_NOT_RESOLVED
    case -137:  // ERR_NAME_RESOLUTION_FAILED
      return NSURLErrorCannotFindHost;
    case -106:  // ERR_INTERNET_DISCONNECTED
      return NSURLErrorNotConnectedToInternet;
    case -300:  // ERR_INVALID_URL
    case -301:  // ERR_DISALLOWED_URL_SCHEME
    case -302:  // ERR_UNKNOWN_URL_SCHEME
      return NSURLErrorUnsupportedURL;
    default: return netError <= -200 && netError > -300 ? NSURLErrorSecureConnectionFailed : NSURLErrorUnknown;
  }
}

QString textOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toString();
    default: return {};
  }
}

}  // namespace

WebEngineHost::WebEngineHost(Callbacks callbacks) : callbacks_(std::move(callbacks)) {
  WebEngineBackend* engine = WebEngineLoader::backend();
  if (!engine) return;
  WebPageBackend::Client client;
  client.acceptNavigation = [this](const QUrl& url, NavigationKind kind) { return acceptNavigation(url, kind); };
  client.loadingChanged = [this](const WebPageBackend::LoadEvent& event) { loadingChanged(event); };
  page_ = engine->createPage(std::move(client));
}

WebEngineHost::~WebEngineHost() {
  releaseWork();
  callbacks_ = {};
  // The page silences itself first; the engine may still call back while it goes.
  page_.reset();
}

void WebEngineHost::holdWork() {
  if (holdingWork_) return;
  holdingWork_ = true;
  RunLoop::main().beginExternalWork();
}

void WebEngineHost::releaseWork() {
  if (!holdingWork_) return;
  holdingWork_ = false;
  RunLoop::main().endExternalWork();
}

void WebEngineHost::noteInterruption() {
  if (loading_ && episode_ == Episode::Owned) interrupted_ = true;
}

void WebEngineHost::load(const QUrl& url) {
  if (!page_) return failUnavailable();
  noteInterruption();
  ++requested_;
  holdWork();
  whenSettled([this, url] { page_->load(url); });
}

void WebEngineHost::setHtml(const QString& html, const QUrl& baseURL) {
  if (!page_) return failUnavailable();
  noteInterruption();
  ++requested_;
  holdWork();
  whenSettled([this, html, baseURL] { page_->setHtml(html, baseURL); });
}

void WebEngineHost::failUnavailable() {
  // After the call returned, as every load's end.
  RunLoop::main().post([weak = weakFactory_.weakPtr()] {
    if (!weak || !weak->callbacks_.failed) return;
    weak->callbacks_.failed(NSError(NSURLErrorDomain, NSURLErrorUnknown,
                                    {{NSLocalizedDescriptionKey, QStringLiteral("the web engine is not available")}}));
  });
}

void WebEngineHost::whenSettled(std::function<void()> load) {
  lastLoad_ = load;
  retried_ = false;
  // A load made while the engine winds down a refused navigation can be aborted along with it.
  if (episode_ == Episode::Refused) {
    deferred_.push_back(std::move(load));
    return;
  }
  load();
}

QString WebEngineHost::evaluate(const QString& script, double limitSeconds) {
  if (!page_) return {};
  // The wait is the engine's own plumbing: the result comes back as a Qt event, so a local loop receives it.
  QEventLoop wait;
  auto state = std::make_shared<std::pair<bool, QString>>(false, QString());
  page_->runJavaScript(script, [state, &wait](const QVariant& result) {
    if (state->first) return;
    state->first = true;
    state->second = textOf(result);
    wait.quit();
  });
  if (!state->first) {
    ++evaluating_;
    QTimer::singleShot(int(limitSeconds * 1000), &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    --evaluating_;
  }
  // A late answer must not touch the finished wait.
  const QString result = state->second;
  state->first = true;
  return result;
}

void WebEngineHost::stop() {
  if (!page_) return;
  noteInterruption();
  page_->stop();
}

void WebEngineHost::reload() {
  if (page_) page_->reload();
}

bool WebEngineHost::canGoBack() const { return page_ && page_->canGoBack(); }

void WebEngineHost::goBack() {
  if (page_) page_->goBack();
}

void WebEngineHost::renderPicture(const QSizeF& viewport, double scale,
                                  std::function<void(const QImage& picture)> done) {
  if (!page_) return done({});
  page_->renderPicture(viewport, scale, std::move(done));
}

QUrl WebEngineHost::url() const { return page_ ? page_->url() : QUrl(); }

void WebEngineHost::setLayoutWidth(double width) {
  if (page_) page_->setLayoutWidth(width);
}

bool WebEngineHost::acceptNavigation(const QUrl& url, NavigationKind kind) {
  requested_ = std::max(0, requested_ - 1);
  const WeakPtr<WebEngineHost> alive = weakFactory_.weakPtr();
  const bool allowed = !callbacks_.decide || callbacks_.decide(url, kind);
  // The owner may have let its web view go while deciding.
  if (!alive) return false;
  if (!allowed) {
    refused_.push_back(url);
    return false;
  }
  std::erase(refused_, url);
  // The engine reports loading per page, not per navigation: an allowed load made while a refused one is still
  // winding down continues that episode, whose start was kept from the owner. It is the owner's now.
  if (episode_ == Episode::Refused) beginEpisode();
  // A new load cuts the owner's load short without the engine ever reporting that load's end: it failed as
  // cancelled, and the new one starts.
  if (interrupted_ && loading_ && episode_ == Episode::Owned) {
    interrupted_ = false;
    reportCancelled(loadingURL_);
    if (!alive) return false;
    beginEpisode();
  }
  return true;
}

void WebEngineHost::reportCancelled(const QUrl& url) {
  if (!callbacks_.failed) return;
  callbacks_.failed(NSError(NSURLErrorDomain, NSURLErrorCancelled,
                            {{NSLocalizedDescriptionKey, QStringLiteral("cancelled")},
                             {NSURLErrorFailingURLStringErrorKey, url.toString()}}));
}

void WebEngineHost::beginEpisode() {
  episode_ = Episode::Owned;
  loading_ = true;
  holdWork();
  if (callbacks_.started) callbacks_.started();
}

void WebEngineHost::loadingChanged(const WebPageBackend::LoadEvent& event) {
  using Status = WebPageBackend::LoadStatus;
  using Domain = WebPageBackend::ErrorDomain;
  const QUrl& url = event.url;
  const bool refused = std::find(refused_.begin(), refused_.end(), url) != refused_.end();
  if (event.status == Status::Started) {
    // The engine starts a load it was told not to make: that is no load of the owner's.
    if (refused) {
      episode_ = Episode::Refused;
      return;
    }
    loadingURL_ = url;
    if (restarting_) {
      // The owner already heard of this load's start.
      restarting_ = false;
      episode_ = Episode::Owned;
      loading_ = true;
      holdWork();
      return;
    }
    beginEpisode();
    return;
  }
  if (refused) {
    std::erase(refused_, url);
    if (episode_ != Episode::Refused) return;
    episode_ = Episode::None;
    if (requested_ == 0) releaseWork();
    std::vector<std::function<void()>> loads;
    loads.swap(deferred_);
    const WeakPtr<WebEngineHost> alive = weakFactory_.weakPtr();
    for (auto& load : loads) load();
    if (alive && !isNavigating() && callbacks_.settled) callbacks_.settled();
    return;
  }
  const bool owned = episode_ != Episode::Refused;
  const bool interrupted = interrupted_;
  episode_ = Episode::None;
  loading_ = false;
  interrupted_ = false;
  if (requested_ == 0) releaseWork();
  if (!owned) return;
  switch (event.status) {
    case Status::Stopped:
      // Cut short by a newer load or by stop(): the phone reports that as a cancelled load. Stopped by the
      // engine itself (an unknown scheme), it ends quietly.
      if (interrupted) reportCancelled(url);
      return;
    case Status::Succeeded:
      if (callbacks_.finished) callbacks_.finished();
      return;
    default:
      // Right after a refused script navigation the engine now and then drops a new load with a failure that
      // carries no error at all; that load is made once more.
      if (event.errorDomain == Domain::None && event.errorCode == 0 && lastLoad_ && !retried_) {
        retried_ = true;
        restarting_ = true;
        ++requested_;
        holdWork();
        auto load = lastLoad_;
        load();
        return;
      }
      // An HTTP error page still is a loaded page for the phone's web view.
      if (event.errorDomain == Domain::HttpStatus) {
        if (callbacks_.finished) callbacks_.finished();
        return;
      }
      if (callbacks_.failed) {
        callbacks_.failed(NSError(
            NSURLErrorDomain, urlErrorCode(event.errorCode),
            {{NSLocalizedDescriptionKey, event.errorString}, {NSURLErrorFailingURLStringErrorKey, url.toString()}}));
      }
      return;
  }
}
