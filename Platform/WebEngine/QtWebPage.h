#pragma once
// A web view's page on Qt WebEngine: a QWebEnginePage without a window (the offscreen platform renders nothing,
// pages still load and run scripts), translated to WebPageBackend's terms. Part of the web engine plugin.
// Its picture is the page printed to PDF on one page of the content's size, rasterised with Qt PDF. Without a
// window the page has no viewport: its documents are given their width as the root element's width, set by a
// script the engine runs as each document is made.

#include "UIKit/WebPageBackend.h"

#include <memory>

class QWebEngineProfile;

class QtWebPage : public WebPageBackend {
public:
  QtWebPage(QWebEngineProfile* profile, Client client);
  ~QtWebPage() override;
  QtWebPage(const QtWebPage&) = delete;
  QtWebPage& operator=(const QtWebPage&) = delete;

  void load(const QUrl& url) override;
  void setHtml(const QString& html, const QUrl& baseURL) override;
  void runJavaScript(const QString& script, std::function<void(const QVariant& result)> done) override;
  void stop() override;
  void reload() override;
  bool canGoBack() const override;
  void goBack() override;
  QUrl url() const override;
  void setLayoutWidth(double width) override;
  void renderPicture(const QSizeF& viewport, double scale, std::function<void(const QImage& picture)> done) override;

private:
  class Page;
  std::unique_ptr<Page> page_;
};
