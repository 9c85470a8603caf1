#include "Foundation/RunLoop.h"
#include "UIKit/UIWebView.h"
#include "UIKit/WebEngineLoader.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool engineMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Runs in a process of its own (death tests start the binary afresh for this case alone), so no earlier case
// has loaded the engine. Exits 0 when the engine was absent until the first web view loaded, waited for the
// screen's next frame (the loop's next turn without a window), and was there after.
void loadTheFirstWebView() {
  if (engineMapped() || WebEngineLoader::isLoaded()) std::_Exit(2);
  auto webView = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
  if (engineMapped()) std::_Exit(3);
  webView->loadHTMLString(QStringLiteral("<p>你好</p>"), QUrl(QStringLiteral("http://localhost/")));
  if (engineMapped() || !webView->isLoading()) std::_Exit(4);
  RunLoop::main().runUntil([] { return WebEngineLoader::isLoaded(); }, 1.0);
  std::_Exit(engineMapped() && WebEngineLoader::isLoaded() ? 0 : 5);
}

}  // namespace

TEST(WebEngineLoaderDeathTest, TheEngineIsMappedOnlyWhenTheFirstWebViewLoads) {
  EXPECT_EXIT(loadTheFirstWebView(), ::testing::ExitedWithCode(0), "");
}
