#include "UIKit/UIWebView.h"

#include "DevServerFixture.h"
#include "ScreenDriver.h"
#include "Foundation/RunLoop.h"
#include "UIKit/Renderer.h"

#include <gtest/gtest.h>

namespace {

// The engine must know the application's schemes before the test main makes the application object.
const bool schemesRegistered = [] {
  UIWebView::registerApplicationSchemes({"myweb", "image-preview"});
  return true;
}();

class RecordingWebDelegate : public UIWebViewDelegate {
public:
  bool shouldStartLoadWithRequest(UIWebView& webView, const QUrl& request,
                                  UIWebViewNavigationType navigationType) override {
    log.push_back("should " + request.toString());
    return allow(request);
  }
  void webViewDidStartLoad(UIWebView& webView) override { log.push_back("start"); }
  void webViewDidFinishLoad(UIWebView& webView) override {
    log.push_back("finish");
    if (onFinish) onFinish(webView);
    log.push_back("finish returned");
  }
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override {
    log.push_back("fail " + QString::number(error.code()));
  }

  int count(const QString& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
  bool has(const QString& entry) const { return count(entry) > 0; }

  std::function<bool(const QUrl&)> allow = [](const QUrl&) { return true; };
  std::function<void(UIWebView&)> onFinish;
  QStringList log;
};

class UIWebViewTest : public DevServerFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(schemesRegistered);
    webView->setDelegate(delegate);
  }
  bool waitFor(const QString& entry, int times = 1) {
    return RunLoop::main().runUntil([&] { return delegate->count(entry) >= times; }, 30.0);
  }
  bool loadPage(const QString& html) {
    const int finished = delegate->count("finish");
    webView->loadHTMLString(html, QUrl());
    return waitFor("finish", finished + 1);
  }

  // The page's picture is made after the load: it is in when the run loop has no work left.
  bool pictureSettled() {
    return RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 30.0);
  }
  // The web view's colour at a point of its bounds, drawn at one pixel per point.
  QColor colourAt(double x, double y) { return Renderer::renderView(*webView, 1.0).pixelColor(int(x), int(y)); }

  std::shared_ptr<UIWebView> webView = std::make_shared<UIWebView>(CGRect{0, 0, 375, 667});
  std::shared_ptr<RecordingWebDelegate> delegate = std::make_shared<RecordingWebDelegate>();
};

TEST_F(UIWebViewTest, ScriptResultsComeBackAsText) {
  ASSERT_TRUE(loadPage("<html><body><p id='t'>文章正文</p></body></html>"));
  EXPECT_EQ(delegate->log, (QStringList{"should about:blank", "start", "finish", "finish returned"}));
  EXPECT_FALSE(webView->isLoading());

  struct Case {
    const char* script;
    QString text;
  } cases[] = {
      {"1+2", "3"},
      {"812.5", "812.5"},
      {"'abc'", "abc"},
      {"document.getElementById('t').textContent", "文章正文"},
      {"true", "true"},
      {"undefined", ""},
      {"null", ""},
      {"({a: 1})", ""},
      {"throw new Error('x')", ""},
      // A function defined by one evaluation is there for the next, as the article scripts expect.
      {"function getImages(){return 'a+b+';}", ""},
      {"getImages()", "a+b+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString(c.script), c.text) << c.script;
  }
}

// Two stacked blocks, the first half the page's width.
const char* kBlocksPage =
    "<html><body style='margin:0'>"
    "<div id='a' style='width:50%;height:300px;background:#ff0000'></div>"
    "<div style='height:300px;background:#0000ff'></div></body></html>";

TEST_F(UIWebViewTest, TheViewDrawsItsPageAsTheEngineDrewIt) {
  // Nothing loaded yet: the page's white.
  EXPECT_EQ(colourAt(50, 50), QColor(Qt::white));

  ASSERT_TRUE(loadPage(kBlocksPage));
  ASSERT_TRUE(pictureSettled());
  EXPECT_EQ(colourAt(50, 50), QColor(Qt::red));
  EXPECT_EQ(colourAt(300, 50), QColor(Qt::white));
  EXPECT_EQ(colourAt(50, 450), QColor(Qt::blue));
  // The page's size in points, whatever the pixels of its picture, is what the wheel scrolls within.
  EXPECT_EQ(webView->scrollView().contentSize().width(), webView->bounds().width());
  EXPECT_GE(webView->scrollView().contentSize().height(), 600);

  // The scroll view's offset moves the page up.
  webView->scrollView().setContentOffset({0, 300});
  EXPECT_EQ(colourAt(50, 50), QColor(Qt::blue));
  webView->scrollView().setContentOffset({0, 0});

  // A script that changes the page is drawn once it has run.
  webView->stringByEvaluatingJavaScriptFromString("document.getElementById('a').style.background='#00ff00'");
  ASSERT_TRUE(pictureSettled());
  EXPECT_EQ(colourAt(50, 50), QColor(Qt::green));

  // A narrower view lays the page out again at its width.
  webView->setFrame({0, 0, 200, 667});
  webView->layoutIfNeeded();
  ASSERT_TRUE(pictureSettled());
  EXPECT_EQ(colourAt(50, 50), QColor(Qt::green));
  EXPECT_EQ(colourAt(150, 50), QColor(Qt::white));

  // The next page's picture replaces the last.
  ASSERT_TRUE(
      loadPage("<html><body style='margin:0'><div style='height:600px;background:#ffff00'></div></body></html>"));
  ASSERT_TRUE(pictureSettled());
  EXPECT_EQ(colourAt(150, 50), QColor(Qt::yellow));
}

// Scrolled anywhere, the page shows only within its view: the views above and below it stay as they are.
TEST_F(UIWebViewTest, ThePageIsDrawnWithinItsViewWhereverItIsScrolled) {
  auto holder = std::make_shared<UIView>(CGRect(0, 0, 375, 400));
  holder->setBackgroundColor(Qt::black);
  webView->setFrame({0, 100, 375, 200});
  holder->addSubview(webView);
  ASSERT_TRUE(loadPage(kBlocksPage));
  ASSERT_TRUE(pictureSettled());
  for (const double offset : {0.0, 150.0, 300.0}) {
    SCOPED_TRACE(offset);
    webView->scrollView().setContentOffset({0, offset});
    const QImage image = Renderer::renderView(*holder, 1.0);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 350), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(50, 150), QColor(Qt::black));
  }
}

// A finger that moves past a tap's reach drags the page along, within its size and only where it scrolls.
TEST_F(UIWebViewTest, AFingerDragsThePageWhereItScrolls) {
  ScreenDriver screen;
  webView->setFrame({0, 0, 375, 400});
  screen.show(webView);
  ASSERT_TRUE(loadPage(kBlocksPage));
  ASSERT_TRUE(pictureSettled());
  ASSERT_EQ(webView->scrollView().contentSize().height(), 600);
  struct Case {
    const char* name;
    bool scrollEnabled;
    CGPoint from, to;
    double offset;
  };
  const Case cases[] = {
      {"up with the finger", true, {100, 300}, {100, 200}, 100},
      {"past the end", true, {100, 390}, {100, 10}, 200},
      {"within a tap's reach", true, {100, 300}, {100, 292}, 0},
      {"scrolling off", false, {100, 300}, {100, 200}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    webView->scrollView().setContentOffset({0, 0});
    webView->scrollView().setScrollEnabled(c.scrollEnabled);
    screen.drag(c.from, c.to);
    EXPECT_EQ(webView->scrollView().contentOffset(), CGPoint(0, c.offset));
  }
  webView->scrollView().setScrollEnabled(true);
  webView->scrollView().setContentOffset({0, 200});
  screen.drag({100, 100}, {100, 250});
  EXPECT_EQ(webView->scrollView().contentOffset(), CGPoint(0, 50)) << "down again";
}

// A page without a window has no viewport: it lays out at the view's width all the same, for its scripts as for
// its picture, and again when the view's width changes.
TEST_F(UIWebViewTest, ThePageLaysOutAtTheViewsWidth) {
  const QString page = "<html><body style='margin:0'><p id='t' style='margin:0;font-size:20px;line-height:20px'>"
                       "一二三四五六七八九十</p><div style='height:800px'></div></body></html>";
  const auto evaluate = [this](const char* script) { return webView->stringByEvaluatingJavaScriptFromString(script); };
  ASSERT_TRUE(loadPage(page));
  EXPECT_EQ(evaluate("document.body.offsetWidth"), "375");
  EXPECT_EQ(evaluate("document.getElementById('t').offsetHeight"), "20");
  EXPECT_EQ(evaluate("document.body.scrollHeight"), "820");
  ASSERT_TRUE(pictureSettled());
  EXPECT_NEAR(webView->scrollView().contentSize().height(), 820, 1);

  webView->setFrame({0, 0, 100, 667});
  webView->layoutIfNeeded();
  EXPECT_EQ(evaluate("document.body.offsetWidth"), "100");
  EXPECT_EQ(evaluate("document.getElementById('t').offsetHeight"), "40");
  // The next document is made at that width too.
  ASSERT_TRUE(loadPage(page));
  EXPECT_EQ(evaluate("document.getElementById('t').offsetHeight"), "40");
  ASSERT_TRUE(pictureSettled());
  EXPECT_NEAR(webView->scrollView().contentSize().height(), 840, 1);
}

// As in a window, a page's background covers the whole view, however short its content.
TEST_F(UIWebViewTest, AShortPagesBackgroundFillsTheView) {
  ASSERT_TRUE(loadPage("<html><body style='margin:0;background:#ff0000'><p>短</p></body></html>"));
  ASSERT_TRUE(pictureSettled());
  EXPECT_EQ(colourAt(50, 600), QColor(Qt::red));
  EXPECT_EQ(webView->scrollView().contentSize().height(), webView->bounds().height());
}

TEST_F(UIWebViewTest, RefusedNavigationsAreNoFailuresAndScriptNavigationsReachTheDelegate) {
  server().setOverride("/page.html", DevServerReply::html("<html><body><img src='x.png'></body></html>"));
  const QUrl page(rootUrl() + "/page.html");
  // Held back first, as a screen does while it checks the address; then let through.
  delegate->allow = [](const QUrl&) { return false; };
  webView->loadRequest(page);
  ASSERT_TRUE(waitFor("should " + page.toString()));
  delegate->allow = [](const QUrl& url) { return url.scheme() != "myweb" && url.scheme() != "image-preview"; };
  webView->loadRequest(page);
  ASSERT_TRUE(waitFor("finish")) << delegate->log.join(" | ").toStdString() << " work "
                                 << RunLoop::main().externalWork();
  EXPECT_EQ(delegate->log, (QStringList{"should " + page.toString(), "should " + page.toString(), "start", "finish",
                                        "finish returned"}));
  EXPECT_EQ(webView->request(), page);
  EXPECT_EQ(server().requestCount("/page.html"), 1);

  for (const QString& target : {QString("myweb:touch:end"), QString("image-preview:http://example.com/a.png")}) {
    webView->stringByEvaluatingJavaScriptFromString("window.location.href='" + target + "'");
    EXPECT_TRUE(waitFor("should " + target)) << target.toStdString();
  }
  EXPECT_EQ(webView->request(), page);
  // A later page load is the barrier: whatever the engine said about the refusals has arrived by its end.
  ASSERT_TRUE(loadPage("<p>next</p>")) << delegate->log.join(" | ").toStdString();
  for (const QString& entry : delegate->log) EXPECT_FALSE(entry.startsWith("fail")) << entry.toStdString();
  EXPECT_EQ(delegate->count("start"), 2) << delegate->log.join(" | ").toStdString();
  EXPECT_TRUE(webView->canGoBack());
}

TEST_F(UIWebViewTest, CallsArisingDuringAnEvaluationComeAfterItReturns) {
  delegate->allow = [](const QUrl& url) { return url.scheme() != "myweb"; };
  QString sent;
  delegate->onFinish = [&sent](UIWebView& view) {
    if (!sent.isEmpty()) return;
    sent = view.stringByEvaluatingJavaScriptFromString("document.location='myweb:touch:start:10:20'; 'sent'");
    // Waiting again gives the engine time to ask about the navigation while the callback is still running.
    for (int i = 0; i < 20; ++i) view.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight");
  };
  ASSERT_TRUE(loadPage("<html><head><title>first</title></head><body>x</body></html>"));
  ASSERT_TRUE(waitFor("should myweb:touch:start:10:20"))
      << sent.toStdString() << delegate->log.join(" | ").toStdString();
  const qsizetype returned = delegate->log.indexOf("finish returned");
  const qsizetype asked = delegate->log.indexOf("should myweb:touch:start:10:20");
  EXPECT_LT(returned, asked) << delegate->log.join(" | ").toStdString();
  ASSERT_TRUE(loadPage("<p>next</p>"));
  EXPECT_FALSE(delegate->log.join("|").contains("fail"));
}

TEST_F(UIWebViewTest, NavigationAllowedAfterAnEvaluationIsMade) {
  server().setOverride("/second.html", DevServerReply::html("<html><head><title>second</title></head></html>"));
  const QUrl second(rootUrl() + "/second.html");
  bool sent = false;
  delegate->onFinish = [&](UIWebView& view) {
    if (sent) return;
    sent = true;
    view.stringByEvaluatingJavaScriptFromString("document.location='" + second.toString() + "'");
    for (int i = 0; i < 20; ++i) view.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight");
  };
  ASSERT_TRUE(loadPage("<p>first</p>"));
  ASSERT_TRUE(waitFor("finish", 2)) << delegate->log.join(" | ").toStdString();
  EXPECT_EQ(delegate->count("should " + second.toString()), 1);
  EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "second");
  EXPECT_EQ(webView->request(), second);
  EXPECT_EQ(server().requestCount("/second.html"), 1);
}

TEST_F(UIWebViewTest, WebViewLetGoByItsDelegateDuringACallback) {
  delegate->onFinish = [this](UIWebView& view) {
    view.stringByEvaluatingJavaScriptFromString("document.location='myweb:touch:end'");
    webView.reset();
  };
  ASSERT_TRUE(loadPage("<p>gone</p>"));
  EXPECT_EQ(webView, nullptr);
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(delegate->count("finish returned"), 1);
}

TEST_F(UIWebViewTest, UnreachableServerReachesDidFail) {
  webView->loadRequest(QUrl("http://127.0.0.1:1/page.html"));
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        return std::any_of(delegate->log.begin(), delegate->log.end(),
                           [](const QString& e) { return e.startsWith("fail"); });
      },
      30.0));
  EXPECT_TRUE(delegate->has("fail " + QString::number(NSURLErrorCannotConnectToHost)));
  EXPECT_FALSE(delegate->has("finish"));
  EXPECT_FALSE(webView->isLoading());
}

TEST_F(UIWebViewTest, AnInterruptedLoadFailsAsCancelled) {
  server().setOverride("/slow.html", DevServerReply::silence());
  server().setOverride("/quick.html", DevServerReply::html("<p>quick</p>"));
  const QString cancelled = "fail " + QString::number(NSURLErrorCancelled);
  struct Case {
    const char* name;
    std::function<void(UIWebView&)> interrupt;
    bool finishesAfterwards;
  };
  const Case cases[] = {
      {"stopLoading", [](UIWebView& view) { view.stopLoading(); }, false},
      {"a new load", [](UIWebView& view) { view.loadRequest(QUrl(rootUrl() + "/quick.html")); }, true},
      {"an HTML text", [](UIWebView& view) { view.loadHTMLString("<p>text</p>", QUrl()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delegate->log.clear();
    webView->loadRequest(QUrl(rootUrl() + "/slow.html"));
    ASSERT_TRUE(waitFor("start"));
    ASSERT_TRUE(webView->isLoading());
    c.interrupt(*webView);
    ASSERT_TRUE(waitFor(cancelled)) << delegate->log.join(" | ").toStdString();
    if (c.finishesAfterwards) {
      ASSERT_TRUE(waitFor("finish"));
    }
    RunLoop::main().runFor(0.5);
    EXPECT_EQ(delegate->count(cancelled), 1);
    EXPECT_EQ(delegate->count("finish"), c.finishesAfterwards ? 1 : 0);
    if (c.finishesAfterwards) {
      // The failure belongs to the interrupted load: the next load starts and finishes after it.
      EXPECT_EQ(delegate->count("start"), 2);
      EXPECT_LT(delegate->log.indexOf(cancelled), delegate->log.lastIndexOf("start"));
      EXPECT_LT(delegate->log.lastIndexOf("start"), delegate->log.indexOf("finish"));
    }
    EXPECT_FALSE(webView->isLoading());
  }
  // A load that ends on its own is no interruption.
  delegate->log.clear();
  webView->loadRequest(QUrl(rootUrl() + "/quick.html"));
  ASSERT_TRUE(waitFor("finish"));
  webView->stopLoading();
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(delegate->has(cancelled));
}

}  // namespace
