#pragma once
// The web engine under one web view: a page of the web engine plugin (WebPageBackend), loaded with the first
// host made, never at program start-up. It asks its owner about every navigation, reports starts, finishes and
// failures, and leaves out the failed load the engine reports after a refused navigation. Without the plugin
// every load fails with NSURLErrorUnknown.

#include "WebPageBackend.h"

#include "Foundation/NSError.h"
#include "Foundation/WeakPtrFactory.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class WebEngineHost {
public:
  using NavigationKind = WebPageBackend::NavigationKind;
  struct Callbacks {
    // Answers whether the engine may go to the URL; unset means yes.
    std::function<bool(const QUrl& url, NavigationKind kind)> decide;
    std::function<void()> started;
    std::function<void()> finished;
    std::function<void(const NSError& error)> failed;
    // A navigation the owner refused has wound down: the page shown may be drawn again.
    std::function<void()> settled;
  };

  explicit WebEngineHost(Callbacks callbacks);
  ~WebEngineHost();
  WebEngineHost(const WebEngineHost&) = delete;
  WebEngineHost& operator=(const WebEngineHost&) = delete;

  void load(const QUrl& url);
  void setHtml(const QString& html, const QUrl& baseURL);
  // Runs the script in the page and waits for it on a local event loop; the result as text, "" for undefined,
  // null, objects and errors. Gives up with "" after `limitSeconds` of real time.
  QString evaluate(const QString& script, double limitSeconds = 10.0);
  void stop();
  void reload();
  bool canGoBack() const;
  void goBack();
  bool isLoading() const { return loading_; }
  QUrl url() const;
  // See WebPageBackend::setLayoutWidth.
  void setLayoutWidth(double width);
  bool isEvaluating() const { return evaluating_ > 0; }
  // A load is asked for, under way or winding down: the page may be replaced at any moment.
  bool isNavigating() const { return loading_ || requested_ > 0 || episode_ != Episode::None; }
  // The page as a picture (see WebPageBackend::renderPicture); a null image at once without the plugin.
  void renderPicture(const QSizeF& viewport, double scale, std::function<void(const QImage& picture)> done);

private:
  bool acceptNavigation(const QUrl& url, NavigationKind kind);
  void beginEpisode();
  // A load of the owner's in progress is about to be cut short by a new load or stop().
  void noteInterruption();
  void reportCancelled(const QUrl& url);
  void whenSettled(std::function<void()> load);
  void loadingChanged(const WebPageBackend::LoadEvent& event);
  void failUnavailable();

  // A load in flight is real work for the run loop: tests waiting on it follow real time meanwhile.
  void holdWork();
  void releaseWork();

  Callbacks callbacks_;
  // Null when the plugin could not be loaded.
  std::unique_ptr<WebPageBackend> page_;
  // Navigations refused but not yet reported by the engine as stopped: their start and end are not the owner's.
  std::vector<QUrl> refused_;
  enum class Episode { None, Owned, Refused };
  Episode episode_ = Episode::None;
  std::vector<std::function<void()>> deferred_;
  std::function<void()> lastLoad_;
  bool retried_ = false;
  bool restarting_ = false;
  bool loading_ = false;
  bool interrupted_ = false;
  // The page the engine reported starting last.
  QUrl loadingURL_;
  bool holdingWork_ = false;
  // Loads asked for that the engine has not yet brought to a navigation decision.
  int requested_ = 0;
  int evaluating_ = 0;
  // Last member: a posted failure and a decision whose owner let the view go find the host gone.
  WeakPtrFactory<WebEngineHost> weakFactory_{this};
};
