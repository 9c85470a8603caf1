#pragma once
// The community's people screens on a navigation stack in a test window, against the sample content, logged in
// as the sample user; with the community toast's text on screen.

#include "CommunityPostFixture.h"

#include "Community/Feeds/TaviiToast.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIWindow.h"

class CommunityPeopleFixture : public CommunityPostFixture {
protected:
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
  static QString sampleUid() { return QStringLiteral("u%1").arg(kSampleUser); }
  static CommunityUserRef userWithUid(const QString& uid) {
    auto user = std::make_shared<CommunityUser>();
    user->uid = uid;
    user->name = QStringLiteral("用户") + uid;
    return user;
  }
};
