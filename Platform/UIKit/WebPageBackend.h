#pragma once
// One page of the web engine, as WebEngineHost drives it. The engine lives in a plugin library opened with the
// first web view (WebEngineLoader), so only Qt value types cross this interface, never an engine type.
//
// Contract: the client hears of top-level navigations only and answers at once; the page reports each load's
// start and end. Destroying the page silences the client at once, even from inside one of its calls.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class WebPageBackend {
public:
  enum class NavigationKind { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
  enum class LoadStatus { Started, Stopped, Succeeded, Failed };
  enum class ErrorDomain { None, HttpStatus, Other };
  struct LoadEvent {
    QUrl url;
    LoadStatus status = LoadStatus::Started;
    // The engine's own code: a network error (negative) or an HTTP status.
    int errorCode = 0;
    ErrorDomain errorDomain = ErrorDomain::None;
    QString errorString;
  };
  struct Client {
    std::function<bool(const QUrl& url, NavigationKind kind)> acceptNavigation;
    std::function<void(const LoadEvent& event)> loadingChanged;
  };

  virtual ~WebPageBackend() = default;

  virtual void load(const QUrl& url) = 0;
  virtual void setHtml(const QString& html, const QUrl& baseURL) = 0;
  // `done` receives the script's value as the engine gives it; it may come late or never.
  virtual void runJavaScript(const QString& script, std::function<void(const QVariant& result)> done) = 0;
  virtual void stop() = 0;
  virtual void reload() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual QUrl url() const = 0;
  // The width in CSS pixels that this page's documents, the one shown and every later one, lay out at. A page
  // without a window has no viewport of its own (0 × 0): without this its text would wrap at every character.
  virtual void setLayoutWidth(double width) = 0;
  // Draws the whole page, laid out `viewport`'s width in CSS pixels and at least its height tall (the page's
  // background fills what its content leaves, as in a window), into a picture at `scale` device pixels per CSS
  // pixel on the page's white. `done` gets a null image when the engine could not draw; it never comes once the
  // page is destroyed.
  virtual void renderPicture(const QSizeF& viewport, double scale, std::function<void(const QImage& picture)> done) = 0;
};
