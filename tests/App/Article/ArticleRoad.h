#pragma once
// For tests of the roads that open an article (push alerts, tab roots, channel lists, search): the article
// screen on top of a navigation controller, and waiting until its page has loaded and read back its body height.

#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"

#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>
#include <memory>

namespace ArticleRoad {

// The schemes the page scripts use; the first call must come before the test main makes the application.
bool registerSchemes();

// The article screen on top of `navigation`, or nullptr.
std::shared_ptr<VLInfoWebViewController> topArticle(const std::shared_ptr<UINavigationController>& navigation);
// Runs the loop until the screen's page has finished loading and set its table's inset (false after `limit`
// seconds).
bool waitForLoaded(const VLInfoWebViewController& screen, double limit = 20.0);
// Then until every picture of the loaded page is in and the page has taken the body height they leave.
bool waitForItsPictures(const VLInfoWebViewController& screen, double limit = 20.0);
// The shell's article road to its end: the screen on top of `navigation` shows page `pageId` and has loaded it.
::testing::AssertionResult opensArticle(const std::shared_ptr<UINavigationController>& navigation, qint64 pageId);

}  // namespace ArticleRoad
