#pragma once
// The subscription screen's tests: the category pages' session on a fresh tree, no pending report, a key window
// for toasts, the "FOCUS_UPDATE_<n>" notifications counted per channel page and the reports the server received.
// The sample server keeps what a report sends for the user; the fixture sends four empty groups at the end so
// that later logins see no subscriptions.

#include "../ChannelPageFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Home/VLSubscriptionSync.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "TestResets.h"
#include "UIKit/UIViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>

class SubscriptionSyncFixture : public ChannelPageFixture {
protected:
  static constexpr qint64 kUser = 1001;

  void SetUp() override {
    ChannelPageFixture::SetUp();
    VLSubscriptionSync::reset(TestResets::key());
    for (int page = 1; page <= 4; ++page) {
      focus_[size_t(page - 1)] = NotificationCenter::defaultCenter().addObserverForName(
          QStringLiteral("FOCUS_UPDATE_%1").arg(page), nullptr, [this, page](const Notification&) {
            posted_ << page;
            flagWhenPosted_ << VLCommonSingleValueModel::newinstance()->isChangeInterest;
          });
    }
  }
  void TearDown() override {
    if (server().requestCount(reportPath()) > 0) clearStoredFocus();
    VLSubscriptionSync::reset(TestResets::key());
    ChannelPageFixture::TearDown();
  }

  static QString reportPath(qint64 userId = kUser) {
    return channelBase() + QStringLiteral("/subscri/changeUserFocus/%1").arg(userId);
  }
  // Runs until every report sent so far has its answer.
  void waitForReports(int count) {
    RunLoop::main().runUntil(
        [&] { return server().requestCount(reportPath()) >= count && RunLoop::main().externalWork() == 0; });
    driver_.runFor(0.1);
  }
  QStringList toasts() const {
    QStringList texts;
    for (auto* hud : driver_.findAll<VLProgressHUD>()) texts << hud->labelText();
    return texts;
  }
  static VLSubscriptionSync::Groups groups(std::initializer_list<int> changed) {
    VLSubscriptionSync::Groups result{};
    for (int g : changed) result[size_t(g)] = true;
    return result;
  }

  QList<int> posted_;
  QList<bool> flagWhenPosted_;
  std::array<Subscription, 4> focus_;

private:
  void clearStoredFocus() {
    bool done = false;
    const QJsonArray empty{QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray()};
    VLHTTPTool::postRequestWithUrlStr(
        VLServerBase::longBase() + QStringLiteral("/subscri/changeUserFocus/%1").arg(kUser),
        QJsonObject{{"updateFocusStr", empty}}, [&](const QJsonValue&) { done = true; },
        [&](const NSError&) { done = true; });
    RunLoop::main().runUntil([&] { return done; });
  }
};
