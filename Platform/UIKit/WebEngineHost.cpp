#include "WebEngineHost.h"

#include "Foundation/RunLoop.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <unistd.h>

namespace {

QStringList& registeredSchemes() {
  static QStringList schemes;
  return schemes;
}

// Navigations to the application's schemes that the owner allowed have nowhere to go: they fail as unsupported,
// as on the phone.
class ApplicationSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::UrlInvalid); }
};

WebEngineHost::NavigationKind kindFor(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return WebEngineHost::NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return WebEngineHost::NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return WebEngineHost::NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
      return WebEngineHost::NavigationKind::Reload;
    default:
      return WebEngineHost::NavigationKind::Other;
  }
}

qint64 urlErrorCode(int netError) {
  switch (netError) {
    case -3:  // ERR_ABORTED
      return NSURLErrorCancelled;
    case -7:  // ERR_TIMED_OUT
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
    default:
      return netError <= -200 && netError > -300 ? NSURLErrorSecureConnectionFailed : NSURLErrorUnknown;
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
    case QMetaType::Double:
      return value.toString();
    default:
      return {};
  }
}

// Pages inside one of their own engine calls: one let go there must outlive the call.
int pageCallDepth = 0;

struct PageCall {
  PageCall() { ++pageCallDepth; }
  ~PageCall() { --pageCallDepth; }
};

}  // namespace

class WebEngineHost::Page : public QWebEnginePage {
public:
  Page(WebEngineHost& host) : QWebEnginePage(WebEngineHost::profile()), host_(host) {
    QObject::connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      PageCall call;
      host_.loadingChanged(info.url(), int(info.status()), info.errorCode(), int(info.errorDomain()),
                           info.errorString());
    });
  }

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside the page are the page's business, as on the phone only top-level loads are asked about.
    if (!isMainFrame) return true;
    PageCall call;
    return host_.acceptNavigation(url, kindFor(type));
  }

private:
  WebEngineHost& host_;
};

void WebEngineHost::registerApplicationSchemes(const QStringList& schemes) {
  for (const QString& name : schemes) {
    if (registeredSchemes().contains(name, Qt::CaseInsensitive)) continue;
    QWebEngineUrlScheme scheme(name.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    registeredSchemes().append(name.toLower());
  }
}

QStringList WebEngineHost::applicationSchemes() { return registeredSchemes(); }

QWebEngineProfile* WebEngineHost::profile() {
  static QWebEngineProfile* shared = [] {
    // The engine's sandbox refuses to run as root; elsewhere it stays on.
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty()) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Never deleted: pages let go inside their own callbacks are deleted later, and the engine must not see
    // its profile go before them.
    auto* profile = new QWebEngineProfile();
    auto* handler = new ApplicationSchemeHandler(profile);
    for (const QString& scheme : registeredSchemes()) profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
    return profile;
  }();
  return shared;
}

WebEngineHost::WebEngineHost(Callbacks callbacks)
    : callbacks_(std::move(callbacks)), page_(std::make_unique<Page>(*this)) {}

WebEngineHost::~WebEngineHost() {
  releaseWork();
  // The engine may still call back while the page goes; nothing of ours should hear it.
  QObject::disconnect(page_.get(), nullptr, nullptr, nullptr);
  callbacks_ = {};
  if (pageCallDepth > 0) {
    page_.release()->deleteLater();
  } else {
    page_.reset();
  }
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
  noteInterruption();
  ++requested_;
  holdWork();
  whenSettled([this, url] { page_->load(url); });
}

void WebEngineHost::setHtml(const QString& html, const QUrl& baseURL) {
  noteInterruption();
  ++requested_;
  holdWork();
  whenSettled([this, html, baseURL] { page_->setHtml(html, baseURL); });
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
  noteInterruption();
  page_->triggerAction(QWebEnginePage::Stop);
}

void WebEngineHost::reload() { page_->triggerAction(QWebEnginePage::Reload); }

bool WebEngineHost::canGoBack() const { return page_->history()->canGoBack(); }

void WebEngineHost::goBack() { page_->triggerAction(QWebEnginePage::Back); }

QUrl WebEngineHost::url() const { return page_->url(); }

bool WebEngineHost::acceptNavigation(const QUrl& url, NavigationKind kind) {
  requested_ = std::max(0, requested_ - 1);
  std::weak_ptr<bool> alive = alive_;
  const bool allowed = !callbacks_.decide || callbacks_.decide(url, kind);
  // The owner may have let its web view go while deciding.
  if (alive.expired()) return false;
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
    if (alive.expired()) return false;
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

void WebEngineHost::loadingChanged(const QUrl& url, int status, int errorCode, int errorDomain,
                                   const QString& errorString) {
  const bool refused = std::find(refused_.begin(), refused_.end(), url) != refused_.end();
  if (status == QWebEngineLoadingInfo::LoadStartedStatus) {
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
    for (auto& load : loads) load();
    return;
  }
  const bool owned = episode_ != Episode::Refused;
  const bool interrupted = interrupted_;
  episode_ = Episode::None;
  loading_ = false;
  interrupted_ = false;
  if (requested_ == 0) releaseWork();
  if (!owned) return;
  switch (status) {
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      // Cut short by a newer load or by stop(): the phone reports that as a cancelled load. Stopped by the
      // engine itself (an unknown scheme), it ends quietly.
      if (interrupted) reportCancelled(url);
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      if (callbacks_.finished) callbacks_.finished();
      return;
    default:
      // Right after a refused script navigation the engine now and then drops a new load with a failure that
      // carries no error at all; that load is made once more.
      if (errorDomain == QWebEngineLoadingInfo::NoErrorDomain && errorCode == 0 && lastLoad_ && !retried_) {
        retried_ = true;
        restarting_ = true;
        ++requested_;
        holdWork();
        auto load = lastLoad_;
        load();
        return;
      }
      // An HTTP error page still is a loaded page for the phone's web view.
      if (errorDomain == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        if (callbacks_.finished) callbacks_.finished();
        return;
      }
      if (callbacks_.failed) {
        callbacks_.failed(NSError(NSURLErrorDomain, urlErrorCode(errorCode),
                                  {{NSLocalizedDescriptionKey, errorString},
                                   {NSURLErrorFailingURLStringErrorKey, url.toString()}}));
      }
      return;
  }
}
