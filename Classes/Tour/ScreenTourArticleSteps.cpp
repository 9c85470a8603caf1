// The article page in the picture tour: an article of the recommend channel opened as the channel opens it, the
// page once loaded (or its failure view against a dead server), the font sheet, the photo browser, the block
// under the article, its feedback form and the comments; after the login, the comment input bar with the
// keyboard up and the reply screen of a comment; last, the page scrolled to the end of its text, and the comment
// box with three lines typed into it.
#include "ScreenTour.h"
#include "ScreenTourSteps.h"

#include "Article/VLArticlePageScripts.h"
#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Article/VLReplyViewController.h"
#include "Article/VLWebViewLoadFailView.h"
#include "Home/VLHomeArticleModel.h"
#include "Other/GalPhotoBroswer.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewInfoModel.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextView.h"
#include "UIKit/UIWebView.h"
#include "UIKit/UIToolbar.h"
#include "UIKit/UINavigationController.h"

#include <QJsonArray>

namespace {

// The first article of the recommend channel's reply, or a sample one when the server does not answer.
QJsonObject recommendedArticle(ScreenTour& tour) {
  QJsonObject first{{"pageId", 101},
                    {"pageTitle", QStringLiteral("图书馆占座的十种方法")},
                    {"secondType", 19},
                    {"thirdTypeName", QStringLiteral("经验交流")}};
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

std::shared_ptr<VLInfoTableViewController> loadArticle(ScreenTour& tour) {
  tour.backToRoot();
  auto article = VLHomeArticleModel::arcticleModelWithDictionary(recommendedArticle(tour));
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(*article);
  auto screen = std::make_shared<VLInfoWebViewController>();
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.push(screen)) return nullptr;
  auto page = screen->infoTableVC();
  RunLoop::main().runUntil([&] { return !page->webview()->isLoading(); }, ScreenTour::kAnswerLimit);
  // The loading animation leaves 1.1 s after the page has measured itself.
  RunLoop::main().runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds);
  RunLoop::main().runUntil([&] { return page->viewUnderWebHeight() > 0; }, ScreenTour::kAnswerLimit);
  tour.settle();
  return page;
}

bool openArticle(ScreenTour& tour) {
  auto page = loadArticle(tour);
  if (!page) return false;
  return tour.save(page->webviewLoadFailView() && page->webviewLoadFailView()->superview() ? "article-failed"
                                                                                           : "article");
}

std::shared_ptr<VLInfoTableViewController> shownPage(ScreenTour& tour) {
  auto screen = shownArticle(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  return page && page->viewUnderWebHeight() > 0 ? page : nullptr;
}

bool underArticle(ScreenTour& tour) {
  auto page = loadArticle(tour);
  if (!page || page->viewUnderWebHeight() == 0)
    return tour.fail(QStringLiteral("the block under the article is empty"));
  page->commentTableView()->setContentOffset(CGPoint(0, 0), false);
  tour.settle();
  return tour.save(QStringLiteral("article-block"));
}

bool feedbackForm(ScreenTour& tour) {
  auto page = shownPage(tour);
  if (!page) return tour.fail(QStringLiteral("no article block is shown"));
  page->changeFeedBackView();
  RunLoop::main().runFor(VLArticleBlock::kFeedBackSlide);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-feedback"));
  page->changeFeedBackView();
  RunLoop::main().runFor(VLArticleBlock::kFeedBackSlide);
  return saved;
}

bool comments(ScreenTour& tour) {
  auto page = shownPage(tour);
  if (!page) return tour.fail(QStringLiteral("no article block is shown"));
  if (page->commentArray().empty()) return tour.fail(QStringLiteral("the article has no comments"));
  page->commentTableView()->setContentOffset(CGPoint(0, page->viewUnderWebHeight() - 100), false);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-comments"));
  tour.backToRoot();
  return saved;
}

bool inputBar(ScreenTour& tour) {
  auto page = loadArticle(tour);
  auto screen = shownArticle(tour);
  if (!page || !screen) return tour.fail(QStringLiteral("no article is shown"));
  page->commentTableView()->setContentOffset(CGPoint(0, page->viewUnderWebHeight() - 100), false);
  // The tool bar's comment button, as a logged-in reader taps it.
  screen->comment();
  page->textView()->becomeFirstResponder();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-input"));
  page->scrollViewWillBeginDragging(*page->commentTableView());
  tour.settle();
  return saved;
}

// Typed as the keyboard types, a line at a time with a return between.
bool commentBoxLines(ScreenTour& tour) {
  auto page = loadArticle(tour);
  auto screen = shownArticle(tour);
  if (!page || !screen) return tour.fail(QStringLiteral("no article is shown"));
  screen->comment();
  auto box = page->textView();
  if (!box->becomeFirstResponder()) return tour.fail(QStringLiteral("the comment box cannot be edited"));
  const QStringList lines{QStringLiteral("第一行留言"), QStringLiteral("第二行留言"), QStringLiteral("第三行留言")};
  for (const QString& line : lines) {
    if (line != lines.first()) box->insertText(QStringLiteral("\n"));
    box->insertText(line);
  }
  tour.settle();
  const bool saved = tour.save(QStringLiteral("comment-box-lines"));
  box->resignFirstResponder();
  tour.backToRoot();
  return saved;
}

bool replies(ScreenTour& tour) {
  auto page = shownPage(tour);
  if (!page || page->commentArray().size() < 2) return tour.fail(QStringLiteral("no comments to reply to"));
  // The second sample comment has a reply.
  page->didSelectRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 2));
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  auto screen =
      navigation ? std::dynamic_pointer_cast<VLReplyViewController>(navigation->topViewController()) : nullptr;
  if (!screen) return tour.fail(QStringLiteral("the reply screen did not open"));
  RunLoop::main().runUntil([&] { return !screen->replyArray().empty(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("reply-screen"));
  tour.backToRoot();
  return saved;
}

bool fontSheet(ScreenTour& tour) {
  auto screen = shownArticle(tour);
  if (!screen) return tour.fail(QStringLiteral("no article is shown"));
  screen->setting();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-font-sheet"));
  if (auto sheet = UIActionSheet::visibleActionSheet())
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
  tour.settle();
  return saved;
}

bool photoBrowser(ScreenTour& tour) {
  auto screen = shownArticle(tour);
  if (!screen) return tour.fail(QStringLiteral("no article is shown"));
  auto page = screen->infoTableVC();
  if (page->imageUrlArray().isEmpty()) return tour.fail(QStringLiteral("the article has no pictures"));
  // A tap on the article's first own picture, through the page's click hook.
  page->webview()->stringByEvaluatingJavaScriptFromString(
      QStringLiteral("document.getElementsByTagName('img')[2].click()"));
  RunLoop::main().runUntil([&] { return page->broser() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!page->broser()) return tour.fail(QStringLiteral("the photo browser did not open"));
  RunLoop::main().runFor(GalPhotoBroswer::kShowDuration);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-photos"));
  page->broser()->removeFromSuperview();
  tour.backToRoot();
  return saved;
}

// The reader at the end of the text, once the pictures that load late have come in and the page followed them.
bool textEnd(ScreenTour& tour) {
  auto page = loadArticle(tour);
  if (!page || page->viewUnderWebHeight() == 0)
    return tour.fail(QStringLiteral("the block under the article is empty"));
  const auto webview = page->webview();
  const auto loaded = [&] {
    return webview->stringByEvaluatingJavaScriptFromString(
               QStringLiteral("Array.prototype.every.call(document.images,function(i){return i.complete})")) ==
               u"true" &&
           webview->stringByEvaluatingJavaScriptFromString(VLArticlePageScripts::bodyHeightScript()).toDouble() ==
               page->cellHeight();
  };
  RunLoop::main().runUntil(loaded, ScreenTour::kAnswerLimit);
  tour.settle();
  // The block's top two thirds down the screen.
  page->commentTableView()->setContentOffset(CGPoint(0, -2 * page->commentTableView()->bounds().height() / 3), false);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("article-text-end"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addArticleSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("article"), openArticle);
  tour.addStep(QStringLiteral("article-font-sheet"), fontSheet);
  tour.addStep(QStringLiteral("article-photos"), photoBrowser);
  tour.addStep(QStringLiteral("article-block"), underArticle);
  tour.addStep(QStringLiteral("article-feedback"), feedbackForm);
  tour.addStep(QStringLiteral("article-comments"), comments);
}

void addArticleEndSteps(ScreenTour& tour) { tour.addStep(QStringLiteral("article-text-end"), textEnd); }

void addArticleCommentBoxSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("comment-box-lines"), commentBoxLines);
}

void addArticleCommentSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("article-input"), inputBar);
  tour.addStep(QStringLiteral("reply-screen"), replies);
}

}  // namespace ScreenTourSteps
