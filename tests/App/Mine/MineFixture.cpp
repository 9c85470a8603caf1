/*
 * Puts the "我" tab on screen for a test and supplies the helpers that stand in for a login, store
 * a collected article and read back toasts and logged events. Setting up points the app at the
 * test server and renews the shared login state before the tab is created; taking down returns to
 * the tab before renewing that state again. Login state is one shared object, so a change made
 * through a helper reaches whatever reads that object.
 */
#include "MineFixture.h"
#include "SessionToken.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/Settings.h"
#include "Kits/AnalyticsKit.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLDataBase.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UINavigationController.h"

#include <QVariant>
#include <gtest/gtest.h>

void MineFixture::SetUp() {
  Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  // With nobody logged in the user id is -1, the value the feedback test expects in its request.
  VLLoginSingle::newinstance()->userID = -1;
  tab_ = std::make_shared<VLZMyViewController>();
  navigation_ = std::make_shared<UINavigationController>(tab_);
  driver_.show(navigation_);
  driver_.runFor(0.1);
}

void MineFixture::TearDown() {
  backToTab();
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
}

// Fills the session directly, without a login request. Call it before opening a screen that puts
// the user id in its address.
void MineFixture::logIn(qint64 userId, const QString& name, const QString& phone) {
  auto session = VLLoginSingle::newinstance();
  session->isLogined = true;
  session->userID = userId;
  session->userName = name;
  session->userCounter = phone;
  saveTokenOf(userId);
}

std::shared_ptr<UIViewController> MineFixture::presented() const { return navigation_->presentedViewController(); }

std::shared_ptr<UIViewController> MineFixture::top() const { return navigation_->topViewController(); }

void MineFixture::backToTab() {
  // The presented screen goes first, then the stack is popped. With nothing presented the
  // dismissal is skipped.
  if (presented()) navigation_->dismissViewControllerAnimated(false);
  navigation_->popToRootViewControllerAnimated(false);
  driver_.runFor(1);
}

QStringList MineFixture::toasts(const UIView& view) {
  QStringList texts;
  // Looks at direct subviews only, so pass the very view the toast was added to.
  for (const auto& subview : view.subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
  return texts;
}

QStringList MineFixture::analyticsEvents() {
  QStringList ids;
  for (const QJsonObject& record : AnalyticsKit::loggedRecords())
    if (record.value("kind").toString() == "event") ids << record.value("id").toString();
  return ids;
}

void MineFixture::collectLocally(qint64 pageId, qint64 secondType) {
  auto db = VLDataBase::shareInstance();
  // ASSERT leaves only this helper, not the calling test.
  ASSERT_TRUE(db->openDb());
  ASSERT_TRUE(db->createWithString(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS Collection(ID INTEGER PRIMARY KEY AUTOINCREMENT,pageid INTEGER , title TEXT, type "
      "TEXT, secondType TEXT,time TEXT,imagestr TEXT,imagedata TEXT)")));
  // Page 7 gets the title "文章7". No constraint makes pageid unique, so collecting a page twice
  // stores two rows.
  ASSERT_TRUE(db->insert(QStringLiteral("INSERT INTO Collection(pageid,title,type,secondType,time,imagestr,imagedata) "
                                        "VALUES(?,?,?,?,?,?,?)"),
                         {pageId, QStringLiteral("文章%1").arg(pageId), QStringLiteral("类别"),
                          QString::number(secondType), QStringLiteral("08:00  03-02"), QString(), QVariant()}));
  db->closeDb();
}

QList<qint64> MineFixture::pageIds(const QList<std::shared_ptr<VLMyCollectionDataModel>>& entries) {
  QList<qint64> ids;
  // Keeps order and duplicates, so callers can compare the order of a list too.
  for (const auto& entry : entries) ids.append(entry->pageId.toInteger());
  return ids;
}
