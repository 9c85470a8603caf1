#pragma once
// The category channel pages' tests: a session record on a fresh category tree, logged out unless a case logs
// in, no pending subscription change, the serverRoot on the test server; pull-down and pull-up helpers that wait
// for the answer, and the channel page requests made so far.

#include "DevServerFixture.h"
#include "SessionToken.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScrollView.h"

class ChannelPageFixture : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    tree_ = std::make_shared<VLAllTypeInfoModel>();
    auto record = std::make_shared<VLLoginSingle>();
    record->userInterestStructArray = tree_->useFocuArrayReturnInterestStruct({});
    record->userInterestNoStructArray = tree_->ReturnInterestNoStruct();
    record->userAllTypeArray = tree_->allTypeArray;
    VLLoginSingle::newinstanceWith(record);
    VLCommonSingleValueModel::newinstance()->isChangeInterest = false;
  }
  void TearDown() override { VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>()); }

  static void logIn(qint64 userId) {
    auto record = VLLoginSingle::newinstance();
    record->isLogined = true;
    record->userID = userId;
    saveTokenOf(userId);
  }
  static QString channelBase() { return DevServer::longBasePath(); }

  // Reloads through the pull-down and waits until the answer (or failure) ended it.
  void pullDown(UIScrollView& list) {
    auto header = list.refreshHeader();
    header->beginRefreshing();
    RunLoop::main().runUntil([&] { return !header->isRefreshing(); });
    driver_.runFor(0.3);
  }
  void pullUp(RefreshFooter& footer) {
    footer.beginRefreshing();
    RunLoop::main().runUntil([&] { return !footer.isRefreshing(); });
    driver_.runFor(0.3);
  }
  // The channel page paths asked for, below the server base.
  QStringList channelPaths() {
    QStringList paths;
    for (const auto& request : server().requests())
      if (request.path.contains("/page/mainPage")) paths << request.path.mid(channelBase().size());
    return paths;
  }

  // The subscription changes sent: follows, unfollows and the reports of a group's changes. The program's probes
  // and pictures go out beside them.
  static int subscriptionChangesSent() {
    int sent = 0;
    for (const auto& request : server().requests()) {
      for (const char* change : {"/subscri/changeUserFocus/", "/subscri/subscriThirdType/", "/subscri/removeSubscri/"})
        sent += request.path.startsWith(channelBase() + QLatin1String(change));
    }
    return sent;
  }

  std::shared_ptr<VLAllTypeInfoModel> tree_;
  ScreenDriver driver_;
};
