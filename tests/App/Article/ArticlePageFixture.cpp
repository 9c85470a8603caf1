/*
 * Builds the surroundings an article test needs and offers shortcuts for opening articles, logging
 * in and looking at results. SetUp() launches the application and shows an empty navigation
 * controller; open() then fills the shared article record and pushes a screen that reads it, and
 * openLoaded() also waits for the page. Login and article state live in shared objects, so set
 * them before the action that depends on them.
 */
#include "ArticlePageFixture.h"
#include "SessionToken.h"

#include "Article/VLWebviewOtherInfoModel.h"
#include "Home/VLHomeArticleModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDataBase.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLRoutes.h"

#include "Foundation/RunLoop.h"
#include "UIKit/Renderer.h"
#include "Foundation/UserDefaults.h"

#include <QDir>
#include <sqlite3.h>

void ArticlePageFixture::SetUp() {
  ShellTestFixture::SetUp();
  // Stored before launch(), so that the application already finds it while starting.
  UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  launch();
  // This object is shared by the whole process, so what an earlier test left in it is cleared
  // before an article opens.
  auto state = VLCommonSingleValueModel::newinstance();
  state->fontSizeStr.clear();
  state->isFinishLaunching = false;
  state->istouchDownInterest = false;
  // The plain controller at the bottom gives an article screen something to be pushed on and to go
  // back to.
  navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
  driver_.show(navigation_);
  // In front of the launched application's own window, so that taps reach the article.
  driver_.window()->makeKeyAndVisible();
}

// The fixture lets go of its screens before the base class takes down what they run in.
void ArticlePageFixture::TearDown() {
  navigation_.reset();
  ShellTestFixture::TearDown();
}

void ArticlePageFixture::fillRecord(qint64 pageId) {
  auto article =
      VLHomeArticleModel::arcticleModelWithDictionary(SampleContent::article(pageId, TestServer::shared().rootUrl()));
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(*article);
}

// The record is filled first because the screen is not told its article in any other way. The push
// has no animation, and the short run lets it take effect without waiting for the page to load.
std::shared_ptr<VLInfoWebViewController> ArticlePageFixture::open(qint64 pageId) {
  fillRecord(pageId);
  auto screen = std::make_shared<VLInfoWebViewController>();
  screen->setHidesBottomBarWhenPushed(true);
  navigation_->pushViewController(screen, false);
  driver_.runFor(0.01);
  return screen;
}

std::shared_ptr<VLInfoWebViewController> ArticlePageFixture::openLoaded(qint64 pageId) {
  auto screen = open(pageId);
  // A page that does not load marks the test as failed but does not stop it; the caller still gets
  // the screen.
  EXPECT_TRUE(ArticleRoad::waitForLoaded(*screen));
  return screen;
}

// Writes the session directly, without a login request, and saves a token for the same user so
// that the two agree.
void ArticlePageFixture::logIn(qint64 userId, const QString& collected) {
  auto session = VLLoginSingle::newinstance();
  session->isLogined = true;
  session->userID = userId;
  session->userCollect = collected;
  saveTokenOf(userId);
}

QString ArticlePageFixture::evaluate(const VLInfoWebViewController& screen, const QString& script) {
  return screen.infoTableVC()->webview()->stringByEvaluatingJavaScriptFromString(script);
}

// An empty list can mean no rows or a query that could not be prepared, for instance because the
// table does not exist. Finalizing the null statement of that second case does nothing.
QList<qint64> ArticlePageFixture::rows(const char* table) {
  QList<qint64> ids;
  sqlite3* db = nullptr;
  sqlite3_open(VLDataBase::kbPath().toUtf8().constData(), &db);
  sqlite3_stmt* statement = nullptr;
  // SQLite cannot bind a table name as a parameter, so it is joined into the text.
  const QByteArray sql = QByteArray("select pageid from ") + table + " order by ID";
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) ids.append(sqlite3_column_int64(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ids;
}

void ArticlePageFixture::saveView(UIView& view, const QString& fileName) {
  const QString folder = qEnvironmentVariableIsSet("VORLA_SCREENSHOTS") ? qEnvironmentVariable("VORLA_SCREENSHOTS")
                                                                        : QStringLiteral("screens");
  // Creates the folder with its parents if needed; the default one is relative to the working
  // directory. An image that cannot be written fails the test.
  QDir().mkpath(folder);
  EXPECT_TRUE(Renderer::renderView(view).save(QDir(folder).filePath(fileName)));
}

void ArticlePageFixture::serveHtml(const QString& path, const QString& html) {
  server().setOverride(DevServer::longBasePath() + path, DevServerReply::html(html), "GET");
}
