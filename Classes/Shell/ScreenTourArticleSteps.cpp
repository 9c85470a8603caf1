// The article page in the picture tour: an article of the recommend channel opened as the channel opens it, the
// page once loaded (or its failure view against a dead server), the font sheet and the photo browser.
#include "ScreenTour.h"
#include "ScreenTourSteps.h"

#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Article/VLWebViewLoadFailView.h"
#include "Home/VLHomeArticleModel.h"
#include "Other/GalPhotoBroswer.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewInfoModel.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIToolbar.h"
#include "UIKit/UINavigationController.h"

#include <QJsonArray>

namespace {

// The first article of the recommend channel's reply, or a sample one when the server does not answer.
QJsonObject recommendedArticle(ScreenTour& tour) {
  QJsonObject first{{"pageId", 101}, {"pageTitle", QStringLiteral("图书馆占座的十种方法")}, {"secondType", 11}};
  VLHTTPTool::getRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/recommend/getRecommendPage"), std::nullopt,
      [&first](const QJsonValue& reply) {
        const QJsonObject article = jsonObject(jsonArray(jsonObject(reply), u"title").at(0));
        if (!article.isEmpty()) first = article;
      },
      [](const NSError&) {});
  tour.settle();
  return first;
}

std::shared_ptr<VLInfoWebViewController> shownArticle(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<VLInfoWebViewController>(navigation->topViewController()) : nullptr;
}

bool openArticle(ScreenTour& tour) {
  tour.backToRoot();
  auto article = VLHomeArticleModel::arcticleModelWithDictionary(recommendedArticle(tour));
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(*article);
  auto screen = std::make_shared<VLInfoWebViewController>();
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.push(screen)) return false;
  auto page = screen->infoTableVC();
  RunLoop::main().runUntil([&] { return !page->webview()->isLoading(); }, ScreenTour::kAnswerLimit);
  // The loading animation leaves 1.1 s after the page has measured itself.
  RunLoop::main().runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds);
  tour.settle();
  return tour.save(page->webviewLoadFailView() && page->webviewLoadFailView()->superview() ? "article-failed" : "article");
}

bool fontSheet(ScreenTour& tour) {
  auto screen = shownArticle(tour);
  if (!screen) return tour.fail(QStringLiteral("no article is shown"));
  screen->setting();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-font-sheet"));
  if (auto sheet = UIActionSheet::visibleActionSheet()) sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
  tour.settle();
  return saved;
}

bool photoBrowser(ScreenTour& tour) {
  auto screen = shownArticle(tour);
  if (!screen) return tour.fail(QStringLiteral("no article is shown"));
  auto page = screen->infoTableVC();
  if (page->imageUrlArray().isEmpty()) return tour.fail(QStringLiteral("the article has no pictures"));
  // A tap on the article's first own picture, through the page's click hook.
  page->webview()->stringByEvaluatingJavaScriptFromString(QStringLiteral("document.getElementsByTagName('img')[2].click()"));
  RunLoop::main().runUntil([&] { return page->broser() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!page->broser()) return tour.fail(QStringLiteral("the photo browser did not open"));
  RunLoop::main().runFor(GalPhotoBroswer::kShowDuration);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-photos"));
  page->broser()->removeFromSuperview();
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addArticleSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("article"), openArticle);
  tour.addStep(QStringLiteral("article-font-sheet"), fontSheet);
  tour.addStep(QStringLiteral("article-photos"), photoBrowser);
}

}  // namespace ScreenTourSteps
