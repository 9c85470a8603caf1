#pragma once
// An article opened as the recommend channel opens it: the article-to-open record filled for a sample article,
// a new article screen pushed on a navigation controller shown in the key window, in a launched application
// (whose network watcher the page asks) against the local DevServer.

#include "ArticleRoad.h"

#include "Shell/ShellTestFixture.h"
#include "ScreenDriver.h"

#include <QJsonObject>
#include <QList>
#include <memory>

class ArticlePageFixture : public ShellTestFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the record for `pageId` and pushes a new article screen; the screen, not yet loaded.
  std::shared_ptr<VLInfoWebViewController> open(qint64 pageId);
  // The same, then waits for the page.
  std::shared_ptr<VLInfoWebViewController> openLoaded(qint64 pageId);
  static void fillRecord(qint64 pageId);
  static void logIn(qint64 userId, const QString& collected);
  // Runs page script in the screen's web view.
  static QString evaluate(const VLInfoWebViewController& screen, const QString& script);
  // Page ids of a table of Footer.sqlite, oldest first.
  static QList<qint64> rows(const char* table);
  // Draws one view on its own into the screenshot folder (the launched application's window may lie on top).
  static void saveView(UIView& view, const QString& fileName);
  // A page of our own for a path under the long base.
  void serveHtml(const QString& path, const QString& html);

  ScreenDriver driver_;
  std::shared_ptr<UINavigationController> navigation_;
};
