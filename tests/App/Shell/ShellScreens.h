#pragma once
// Small helpers of the shell's screen tests: a stand-in for the screens other parts register with
// VLScreenFactory, counting how often each maker ran.

#include "Other/VLScreenFactory.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <vector>

// A screen of another part: only its identity matters to the shell.
class MadeScreen : public UIViewController {
public:
  explicit MadeScreen(int segment = -1) : segment(segment) {}
  int segment;
};

struct ScreenMakers {
  std::vector<std::shared_ptr<MadeScreen>> articles;
  std::vector<std::shared_ptr<MadeScreen>> logins;
  std::vector<std::shared_ptr<MadeScreen>> subscriptions;

  // Registers the three makers; each keeps what it made.
  void install() {
    VLScreenFactory::setArticleScreenMaker([this] { return remember(articles, -1); });
    VLScreenFactory::setLoginScreenMaker([this] { return remember(logins, -1); });
    VLScreenFactory::setSubscriptionScreenMaker([this](int segment) { return remember(subscriptions, segment); });
  }

private:
  static std::shared_ptr<UIViewController> remember(std::vector<std::shared_ptr<MadeScreen>>& made, int segment) {
    made.push_back(std::make_shared<MadeScreen>(segment));
    return made.back();
  }
};
