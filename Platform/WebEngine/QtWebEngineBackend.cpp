#include "QtWebEngineBackend.h"

#include "QtWebPage.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <unistd.h>

namespace {

// Navigations to the application's schemes that the owner allowed have nowhere to go: they fail as unsupported,
// as on the phone.
class ApplicationSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::UrlInvalid); }
};

}  // namespace

QtWebEngineBackend& QtWebEngineBackend::shared() {
  static auto* backend = new QtWebEngineBackend();
  return *backend;
}

void QtWebEngineBackend::registerApplicationSchemes(const QStringList& schemes) {
  for (const QString& name : schemes) {
    if (schemes_.contains(name, Qt::CaseInsensitive)) continue;
    // The engine takes schemes until it starts, which is with the first profile: the application object may
    // already exist.
    if (profile_) {
      qWarning("web engine: the scheme %s comes after the first page and is not known to it", qPrintable(name));
      continue;
    }
    QWebEngineUrlScheme scheme(name.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    schemes_.append(name.toLower());
  }
}

QWebEngineProfile* QtWebEngineBackend::profile() {
  if (profile_) return profile_;
  // The engine's sandbox refuses to run as root; elsewhere it stays on.
  if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty()) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  profile_ = new QWebEngineProfile();
  auto* handler = new ApplicationSchemeHandler(profile_);
  for (const QString& scheme : schemes_) profile_->installUrlSchemeHandler(scheme.toLatin1(), handler);
  return profile_;
}

std::unique_ptr<WebPageBackend> QtWebEngineBackend::createPage(WebPageBackend::Client client) {
  return std::make_unique<QtWebPage>(profile(), std::move(client));
}

extern "C" Q_DECL_EXPORT WebEngineBackend* vorlaWebEngineBackend() { return &QtWebEngineBackend::shared(); }
