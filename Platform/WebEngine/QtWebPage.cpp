#include "QtWebPage.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace {

WebPageBackend::NavigationKind kindFor(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return WebPageBackend::NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return WebPageBackend::NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return WebPageBackend::NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
      return WebPageBackend::NavigationKind::Reload;
    default:
      return WebPageBackend::NavigationKind::Other;
  }
}

WebPageBackend::LoadEvent eventFor(const QWebEngineLoadingInfo& info) {
  WebPageBackend::LoadEvent event;
  event.url = info.url();
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      event.status = WebPageBackend::LoadStatus::Started;
      break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      event.status = WebPageBackend::LoadStatus::Stopped;
      break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      event.status = WebPageBackend::LoadStatus::Succeeded;
      break;
    default:
      event.status = WebPageBackend::LoadStatus::Failed;
      break;
  }
  event.errorCode = info.errorCode();
  switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::NoErrorDomain:
      event.errorDomain = WebPageBackend::ErrorDomain::None;
      break;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
      event.errorDomain = WebPageBackend::ErrorDomain::HttpStatus;
      break;
    default:
      event.errorDomain = WebPageBackend::ErrorDomain::Other;
      break;
  }
  event.errorString = info.errorString();
  return event;
}

// Pages inside one of their own engine calls: one let go there must outlive the call.
int pageCallDepth = 0;

struct PageCall {
  PageCall() { ++pageCallDepth; }
  ~PageCall() { --pageCallDepth; }
};

}  // namespace

class QtWebPage::Page : public QWebEnginePage {
public:
  Page(QWebEngineProfile* profile, Client client) : QWebEnginePage(profile), client_(std::move(client)) {
    QObject::connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      PageCall call;
      if (client_.loadingChanged) client_.loadingChanged(eventFor(info));
    });
  }

  void silence() {
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    client_ = {};
  }

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside the page are the page's business, as on the phone only top-level loads are asked about.
    if (!isMainFrame || !client_.acceptNavigation) return true;
    PageCall call;
    return client_.acceptNavigation(url, kindFor(type));
  }

private:
  Client client_;
};

QtWebPage::QtWebPage(QWebEngineProfile* profile, Client client)
    : page_(std::make_unique<Page>(profile, std::move(client))) {}

QtWebPage::~QtWebPage() {
  // The engine may still call back while the page goes; nothing of the client's should hear it.
  page_->silence();
  if (pageCallDepth > 0) {
    page_.release()->deleteLater();
  } else {
    page_.reset();
  }
}

void QtWebPage::load(const QUrl& url) { page_->load(url); }

void QtWebPage::setHtml(const QString& html, const QUrl& baseURL) { page_->setHtml(html, baseURL); }

void QtWebPage::runJavaScript(const QString& script, std::function<void(const QVariant& result)> done) {
  page_->runJavaScript(script, [done = std::move(done)](const QVariant& result) { done(result); });
}

void QtWebPage::stop() { page_->triggerAction(QWebEnginePage::Stop); }

void QtWebPage::reload() { page_->triggerAction(QWebEnginePage::Reload); }

bool QtWebPage::canGoBack() const { return page_->history()->canGoBack(); }

void QtWebPage::goBack() { page_->triggerAction(QWebEnginePage::Back); }

QUrl QtWebPage::url() const { return page_->url(); }
