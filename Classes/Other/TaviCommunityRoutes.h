#pragma once
// The routes of the community screens that community screens open while a later subsystem makes them: the
// profile settings of a community user, a list of topics, a list of users, a user's centre, the post editor and
// the administrator notices, the discover menu and the search. They belong to VLAllRoutes (VLRoutes.h).

#include "TaviLoginCompletion.h"

#include "Foundation/NSError.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunityUser.h"

#include <QString>
#include <functional>
#include <memory>

// The profile settings of the community user `uid`; registrationError is the name error that sent the user here.
struct TaviProfileSettingsRoute {
  static constexpr const char* kName = "community profile settings";
  QString uid;
  NSError registrationError;
  TaviLoginCompletion completion;
};

// A list of topics; its next-step button "下一步", when shown, completes with a
// QList<std::shared_ptr<UIViewController>> holding the list itself.
struct TaviTopicListRoute {
  static constexpr const char* kName = "community topic list";
  std::shared_ptr<CommunityListRequest> request;
  QString title;
  bool showNextStep = false;
  TaviLoginCompletion completion;
};

// A list of users; with a completion its finish button "完成" dismisses the presentation and then completes.
struct TaviUserListRoute {
  static constexpr const char* kName = "community user list";
  std::shared_ptr<CommunityListRequest> request;
  QString title;
  TaviLoginCompletion completion;
};

// The user centre of `user`, pushed by its opener.
struct TaviUserCenterRoute {
  static constexpr const char* kName = "community user centre";
  CommunityUserRef user;
};

// The community post editor for a new post, presented inside a new TaviNavigationController.
struct TaviPostEditRoute {
  static constexpr const char* kName = "community new post";
};

// The community post editor set up to forward `feed`, presented inside a new TaviNavigationController.
struct TaviForwardEditRoute {
  static constexpr const char* kName = "community forward";
  CommunityFeedRef feed;
};

// The administrator notices ("管理员通知"), made plainly: the push glue presents it inside a new
// TaviNavigationController, the discover menu pushes it.
struct TaviRemoteNoticeRoute {
  static constexpr const char* kName = "community administrator notices";
};

// "发现", the community's discover menu, pushed from the "话题" tab root.
struct TaviFindRoute {
  static constexpr const char* kName = "community discover menu";
};

// The community search, pushed by its opener; "取消" runs dismissBlock (nothing when it is empty).
struct TaviSearchRoute {
  static constexpr const char* kName = "community search";
  std::function<void()> dismissBlock;
};
