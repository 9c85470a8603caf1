#pragma once
// The topic, post and message screens on a navigation stack in a test window, against the in-process content
// server with the sample content, the application logged in as the sample user and the community logged in
// with that user's application token. Topics and posts of a case are added to the server's store; the community
// toast's text on screen can be read.

#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "Community/Feeds/TaviiToast.h"
#include "Foundation/RunLoop.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

#include <QDateTime>

class CommunityPostFixture : public CommunityScreenFixture {
protected:
  void SetUp() override {
    CommunityScreenFixture::SetUp();
    auto login = VLLoginSingle::newinstance();
    login->isLogined = true;
    login->userID = kSampleUser;
    login->userName = QStringLiteral("小薇");
    communityLogin();
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation_);
  }

  // Pushes the screen and waits until `ready` holds (its first answers).
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen, const std::function<bool()>& ready = {}) {
    navigation_->pushViewController(screen, false);
    screen_.runFor(0.5);
    if (ready) RunLoop::main().runUntil(ready);
    screen_.runFor(0.5);
    return screen;
  }

  // The text of the community toast on screen; empty without one.
  static QString toastText() {
    for (const auto& window : UIWindow::windows()) {
      auto* toast = dynamic_cast<UIButton*>(window->viewWithTag(TaviiToast::kViewTag));
      if (!toast) continue;
      for (const auto& subview : toast->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(subview); label && !label->text().isEmpty())
          return label->text();
    }
    return {};
  }

  // Lets outstanding answers arrive.
  static void settle() { ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()); }

  // A topic of the case with posts whose like counts are given, newest first in the order given.
  static QString addTopic(const QString& id, const QList<int>& likeCounts, int pictures = 0) {
    auto store = server().community();
    store->addTopic({id, QStringLiteral("测试话题 %1").arg(id), QString(), QString()});
    for (int i = 0; i < likeCounts.size(); ++i) {
      CommunityStore::Feed feed;
      feed.id = QStringLiteral("%1-p%2").arg(id).arg(i);
      feed.creator = QStringLiteral("u1102");
      feed.content = QStringLiteral("帖子 %1").arg(i);
      feed.topics = {id};
      for (int p = 0; p < pictures; ++p) feed.images.append(QStringLiteral("post%1.png").arg(p % 10 + 1));
      feed.createTime =
          QDateTime::currentDateTime().addSecs(-60 * (i + 1)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      for (int l = 0; l < likeCounts.at(i); ++l) feed.likes.append({QStringLiteral("liker%1").arg(l), feed.createTime});
      store->addFeed(feed);
    }
    return id;
  }

  ScreenDriver screen_;
  std::shared_ptr<UINavigationController> navigation_;
};
