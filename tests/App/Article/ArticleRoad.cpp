/*
 * Finds the article screen on top of a navigation controller and runs the main loop until its page
 * has reached a wanted state. opensArticle chains topArticle, the page id check, waitForLoaded and
 * a check of the requested path, and its failure message tells which step stopped it.
 * waitForItsPictures evaluates scripts in the page without checking that there is one, so it
 * belongs after waitForLoaded.
 */
#include "ArticleRoad.h"

#include "Article/VLArticlePageScripts.h"
#include "Other/VLWebviewInfoModel.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWebView.h"

#include <gtest/gtest.h>

namespace ArticleRoad {

bool registerSchemes() {
  UIWebView::registerApplicationSchemes(VLArticlePageScripts::applicationSchemes());
  return true;
}

// Static objects run before the test main makes the application object.
const bool schemesRegistered = registerSchemes();

std::shared_ptr<VLInfoWebViewController> topArticle(const std::shared_ptr<UINavigationController>& navigation) {
  return navigation ? std::dynamic_pointer_cast<VLInfoWebViewController>(navigation->topViewController()) : nullptr;
}

bool waitForLoaded(const VLInfoWebViewController& screen, double limit) {
  const double screenHeight = UIScreen::mainScreen().bounds().height();
  return RunLoop::main().runUntil(
      [&] {
        auto page = screen.infoTableVC();
        // The end of loading is not enough: a cell height equal to the screen's counts as not
        // measured yet.
        return page && !page->webview()->isLoading() && page->cellHeight() != screenHeight;
      },
      limit);
}

bool waitForItsPictures(const VLInfoWebViewController& screen, double limit) {
  const auto evaluate = [&](const char* script) {
    return screen.infoTableVC()->webview()->stringByEvaluatingJavaScriptFromString(QString::fromLatin1(script));
  };
  return RunLoop::main().runUntil(
      [&] {
        // every() is true for a page without pictures, so there the height alone decides. The
        // script's boolean comes back as text.
        return evaluate("Array.prototype.every.call(document.images,function(i){return i.complete})") == u"true" &&
               evaluate("document.body.scrollHeight").toDouble() == screen.infoTableVC()->cellHeight();
      },
      limit);
}

::testing::AssertionResult opensArticle(const std::shared_ptr<UINavigationController>& navigation, qint64 pageId) {
  auto screen = topArticle(navigation);
  if (!screen) return ::testing::AssertionFailure() << "no article screen on top";
  if (screen->webviewInfoModel()->pageId != pageId) {
    return ::testing::AssertionFailure() << "the screen shows page " << screen->webviewInfoModel()->pageId;
  }
  if (!waitForLoaded(*screen)) return ::testing::AssertionFailure() << "the article did not load";
  const QString path = screen->infoTableVC()->webview()->request().path();
  // The slash after the id keeps page 1 from matching a path that holds /12/.
  if (!path.contains(QStringLiteral("/page/getPageInfo/%1/").arg(pageId))) {
    return ::testing::AssertionFailure() << "loaded " << path.toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ArticleRoad
