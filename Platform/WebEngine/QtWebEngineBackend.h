#pragma once
// The web engine plugin's backend on Qt WebEngine: the application's schemes and the one profile every page
// shares, made (and the engine started) with the first page. One per process, never deleted: pages let go inside
// their own callbacks are deleted later, and the engine must not see its profile go before them.

#include "UIKit/WebEngineBackend.h"

class QWebEngineProfile;

class QtWebEngineBackend : public WebEngineBackend {
public:
  static QtWebEngineBackend& shared();

  void registerApplicationSchemes(const QStringList& schemes) override;
  std::unique_ptr<WebPageBackend> createPage(WebPageBackend::Client client) override;

private:
  QtWebEngineBackend() = default;
  QWebEngineProfile* profile();

  QStringList schemes_;
  QWebEngineProfile* profile_ = nullptr;
};
