#pragma once
// The web engine plugin's face: the one object the plugin library hands out, making the pages of every web
// view. The plugin exports a single C function, named by kWebEngineBackendEntry, returning the process's backend.

#include "WebPageBackend.h"

#include <QStringList>
#include <memory>

class WebEngineBackend {
public:
  virtual ~WebEngineBackend() = default;
  // Schemes of the application's own ("myweb", "image-preview"): made known to the engine before its first page,
  // navigations to them reach the client and, when allowed, fail as unsupported URLs.
  virtual void registerApplicationSchemes(const QStringList& schemes) = 0;
  // The engine starts with the first page (about half a second and a renderer process).
  virtual std::unique_ptr<WebPageBackend> createPage(WebPageBackend::Client client) = 0;
};

using WebEngineBackendEntry = WebEngineBackend* (*)();
inline constexpr char kWebEngineBackendEntry[] = "vorlaWebEngineBackend";
