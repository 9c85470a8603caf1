// Opening an article: from the push of a new article screen to the moment its page has read back the body height
// and set its table's inset (the 1.1 s before the loading animation leaves is not counted). The first opening
// starts the web engine; later ones find it running. Next to them, a bare QWebEnginePage loads the same page
// offscreen, to the end of its load and one script answer: the same page again and again, and a new page for
// each load as each article screen makes.

#include "Article/VLArticlePageScripts.h"
#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "DevServer.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Home/VLHomeArticleModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWebView.h"
#include "UIKit/UIWindow.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <benchmark/benchmark.h>

namespace {

// The engine learns the page scripts' schemes before the benchmark program makes its application.
const bool schemesRegistered = [] {
  UIWebView::registerApplicationSchemes(VLArticlePageScripts::applicationSchemes());
  return true;
}();

constexpr qint64 kPageId = 112;

DevServer& articleServer() {
  static DevServer* instance = [] {
    auto* started = new DevServer;
    started->start();
    Settings::setValue(QStringLiteral("serverRoot"), started->rootUrl());
    return started;
  }();
  return *instance;
}

std::shared_ptr<UINavigationController> shownNavigation() {
  static std::shared_ptr<UINavigationController> navigation = [] {
    auto made = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window->setRootViewController(made);
    window->makeKeyAndVisible();
    return made;
  }();
  return navigation;
}

// One opening; false when the page did not measure itself in time.
bool openArticle() {
  auto navigation = shownNavigation();
  auto article = VLHomeArticleModel::arcticleModelWithDictionary(SampleContent::article(kPageId, articleServer().rootUrl()));
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(*article);
  auto screen = std::make_shared<VLInfoWebViewController>();
  navigation->pushViewController(screen, false);
  const double screenHeight = UIScreen::mainScreen().bounds().height();
  const bool measured =
      RunLoop::main().runUntil([&] { return screen->infoTableVC()->cellHeight() != screenHeight; }, 30.0);
  navigation->popToRootViewControllerAnimated(false);
  return measured;
}

void BM_ArticleFirstOpening(benchmark::State& state) {
  articleServer();
  for (auto _ : state) {
    if (!openArticle()) state.SkipWithError("the article did not load");
  }
}
BENCHMARK(BM_ArticleFirstOpening)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArticleOpening(benchmark::State& state) {
  articleServer();
  openArticle();
  for (auto _ : state) {
    if (!openArticle()) state.SkipWithError("the article did not load");
  }
}
BENCHMARK(BM_ArticleOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare peer: one page loaded and asked for its body height, without our web view around it. A new page
// starts a renderer of its own, as every article screen's web view does; a reused one is warm.
bool loadBarePage(QWebEnginePage& page, const QUrl& url) {
  QEventLoop loop;
  bool ok = false;
  auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool finished) {
    ok = finished;
    page.runJavaScript(QStringLiteral("document.body.scrollHeight"), [&](const QVariant&) { loop.quit(); });
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  page.load(url);
  loop.exec();
  QObject::disconnect(connection);
  return ok;
}

QUrl barePageUrl() { return QUrl(articleServer().baseUrl() + QStringLiteral("/page/getPageInfo/%1/-1").arg(kPageId)); }

void BM_BareWebEnginePageLoad(benchmark::State& state) {
  QWebEngineProfile profile;
  QWebEnginePage page(&profile);
  for (auto _ : state) {
    if (!loadBarePage(page, barePageUrl())) state.SkipWithError("the page did not load");
  }
}
BENCHMARK(BM_BareWebEnginePageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareNewWebEnginePageLoad(benchmark::State& state) {
  QWebEngineProfile profile;
  for (auto _ : state) {
    QWebEnginePage page(&profile);
    if (!loadBarePage(page, barePageUrl())) state.SkipWithError("the page did not load");
  }
}
BENCHMARK(BM_BareNewWebEnginePageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
