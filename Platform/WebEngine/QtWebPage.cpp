#include "QtWebPage.h"

#include "PdfPicture.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QPageLayout>
#include <QPageSize>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

WebPageBackend::NavigationKind kindFor(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebPageBackend::NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebPageBackend::NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebPageBackend::NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebPageBackend::NavigationKind::Reload;
    default: return WebPageBackend::NavigationKind::Other;
  }
}

WebPageBackend::LoadEvent eventFor(const QWebEngineLoadingInfo& info) {
  WebPageBackend::LoadEvent event;
  event.url = info.url();
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: event.status = WebPageBackend::LoadStatus::Started; break;
    case QWebEngineLoadingInfo::LoadStoppedStatus: event.status = WebPageBackend::LoadStatus::Stopped; break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: event.status = WebPageBackend::LoadStatus::Succeeded; break;
    default: event.status = WebPageBackend::LoadStatus::Failed; break;
  }
  event.errorCode = info.errorCode();
  switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::NoErrorDomain: event.errorDomain = WebPageBackend::ErrorDomain::None; break;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
      event.errorDomain = WebPageBackend::ErrorDomain::HttpStatus;
      break;
    default: event.errorDomain = WebPageBackend::ErrorDomain::Other; break;
  }
  event.errorString = info.errorString();
  return event;
}

// The content's height in CSS pixels, and the tallest page a PDF takes (200 inches, in CSS pixels).
const QString kContentHeightScript = QStringLiteral(
    "Math.max(document.documentElement ? document.documentElement.scrollHeight : 0,"
    " document.body ? document.body.scrollHeight : 0)");
constexpr double kTallestPage = 200 * 96;
// An empty document measures a few pixels: its page is an inch tall at least.
constexpr double kShortestPage = 96;
constexpr double kPointsPerCssPixel = 72.0 / 96.0;

const QString kLayoutWidthScriptName = QStringLiteral("vorla-layout-width");

// Sets the root element's width: the containing block that the page's own width rules (percentages among them)
// resolve against.
QString layoutWidthStatement(double width) {
  return QStringLiteral("document.documentElement&&!document.documentElement.style.setProperty('width','%1px',"
                        "'important')")
      .arg(width);
}

// As a document is made it has no root element yet: the width is set as soon as the parser puts one in.
QString layoutWidthOnCreation(double width) {
  return QStringLiteral("(function(){function apply(){return %1;}if(apply())return;"
                        "var watch=new MutationObserver(function(){if(apply())watch.disconnect();});"
                        "watch.observe(document,{childList:true});})();")
      .arg(layoutWidthStatement(width));
}

QPageLayout layoutFor(double width, double height) {
  const QPageSize size(QSizeF(width, height) * kPointsPerCssPixel, QPageSize::Point, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, QMarginsF());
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
  Page(QWebEngineProfile* profile, Client client)
      : QWebEnginePage(profile), client_(std::make_shared<const Client>(std::move(client))) {
    QObject::connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      noteLoading(info);
      PageCall call;
      // Held for the call: the client may let the page go from inside it.
      const auto client = client_;
      if (client && client->loadingChanged) client->loadingChanged(eventFor(info));
    });
  }

  // Qt 6.4's engine aborts the process when it prints a document whose navigation was first stopped (refused)
  // and then made again; such a document is not printed.
  void noteLoading(const QWebEngineLoadingInfo& info) {
    loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus: printable_ = !stopped_.contains(info.url()); break;
      case QWebEngineLoadingInfo::LoadStoppedStatus: stopped_.insert(info.url()); break;
      default: break;
    }
  }
  bool isPrintable() const { return printable_ && !loading_; }

  // Prints to PDF; `printed` is skipped once the page is silenced.
  void print(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> printed) {
    ++printing_;
    printToPdf(
        [this, live = liveness(), printed = std::move(printed)](const QByteArray& pdf) {
          --printing_;
          if (!live.expired()) printed(pdf);
          else if (printing_ == 0 && orphaned_) deleteLater();
        },
        layout);
  }
  bool isPrinting() const { return printing_ > 0; }
  void deleteWhenPrinted() { orphaned_ = true; }

  void silence() {
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    client_.reset();
  }

  // Expires when the page is silenced (it then has no client): answers still under way then go nowhere.
  std::weak_ptr<const Client> liveness() const { return client_; }

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside the page are the page's business, as on the phone only top-level loads are asked about.
    const auto client = client_;
    if (!isMainFrame || !client || !client->acceptNavigation) return true;
    PageCall call;
    return client->acceptNavigation(url, kindFor(type));
  }

private:
  std::shared_ptr<const Client> client_;
  // The engine must not print a page that is being replaced.
  bool loading_ = false;
  bool printable_ = true;
  QSet<QUrl> stopped_;
  int printing_ = 0;
  bool orphaned_ = false;
};

QtWebPage::QtWebPage(QWebEngineProfile* profile, Client client)
    : page_(std::make_unique<Page>(profile, std::move(client))) {}

QtWebPage::~QtWebPage() {
  // The engine may still call back while the page goes; nothing of the client's should hear it.
  page_->silence();
  // Qt 6.4's engine also aborts when a page goes while it prints it: such a page goes once the print is back.
  if (page_->isPrinting()) {
    page_.release()->deleteWhenPrinted();
  } else if (pageCallDepth > 0) {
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

void QtWebPage::setLayoutWidth(double width) {
  QWebEngineScriptCollection& scripts = page_->scripts();
  for (const QWebEngineScript& old : scripts.find(kLayoutWidthScriptName)) scripts.remove(old);
  if (width <= 0) return;
  QWebEngineScript script;
  script.setName(kLayoutWidthScriptName);
  script.setSourceCode(layoutWidthOnCreation(width));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  scripts.insert(script);
  // The document shown now was made before.
  page_->runJavaScript(layoutWidthStatement(width), QWebEngineScript::ApplicationWorld);
}

void QtWebPage::renderPicture(const QSizeF& viewport, double scale, std::function<void(const QImage& picture)> done) {
  const double width = viewport.width();
  if (width <= 0 || scale <= 0 || !page_->isPrintable()) return done({});
  // The page is measured first, so that it prints on one page of its own size.
  Page* page = page_.get();
  auto measured = [page, live = page->liveness(), viewport, scale, done](const QVariant& value) {
    if (live.expired()) return;
    if (!page->isPrintable()) return done({});
    const double width = viewport.width();
    const double height =
        std::clamp(std::max(std::ceil(value.toDouble()), std::ceil(viewport.height())), kShortestPage, kTallestPage);
    // A content a fraction of a pixel taller than its measure spills onto a second page: the picture keeps the
    // page's height.
    page->print(layoutFor(width, height), [width, height, scale, done](const QByteArray& pdf) {
      done(PdfPicture::rasterise(pdf, qRound(width * scale), qRound(height * scale)));
    });
  };
  page_->runJavaScript(kContentHeightScript, measured);
}
