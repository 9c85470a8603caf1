#pragma once
// The "我" tab in a navigation controller in the key window, against the local DevServer, with the login screen
// registered and nobody logged in. Helpers log a user in, find what is pushed or presented, and read toasts.

#include "DevServerFixture.h"
#include "ScreenDriver.h"

#include <QList>
#include <QStringList>
#include <memory>

class UINavigationController;
class UIView;
class UIViewController;
class VLMyCollectionDataModel;
class VLZMyViewController;

class MineFixture : public DevServerFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  static void logIn(qint64 userId, const QString& name, const QString& phone = QStringLiteral("13800138000"));
  // The screen presented over the tab, or null.
  std::shared_ptr<UIViewController> presented() const;
  std::shared_ptr<UIViewController> top() const;
  // Pops to the tab and dismisses what it presented.
  void backToTab();
  static QStringList toasts(const UIView& view);
  static QStringList analyticsEvents();
  // A logged-out collect as the article page stores it in the local "Collection" table.
  static void collectLocally(qint64 pageId, qint64 secondType);
  static QList<qint64> pageIds(const QList<std::shared_ptr<VLMyCollectionDataModel>>& entries);

  ScreenDriver driver_;
  std::shared_ptr<VLZMyViewController> tab_;
  std::shared_ptr<UINavigationController> navigation_;
};
