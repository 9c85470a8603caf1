#pragma once
// The typed table of the screens that one part of the application opens while another part makes them: the
// maker sits in a subsystem above the opener, so the shell fills the table once at start (VLAppRoutes) and an
// opener asks for a screen by the record of its arguments. Opening a route that has no maker is a programmer
// error: it fails a debug check; a release program logs it and the opener gets nullptr and stays where it is.
//
// Adding a route: a record below (the community's in TaviCommunityRoutes.h) with its kName and its arguments, its
// type in VLAllRoutes, and its maker in VLAppRoutes::registerAll.

#include "TaviCommunityRoutes.h"

#include "Foundation/TestResetKey.h"
#include "Kits/CommunityTopic.h"
#include "Kits/MessagingKitConversationModel.h"

#include "UIKit/UIViewController.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class UIImage;
class VLRegisterAndLoginDelegate;
class VLThreeSortModel;
class VLVorlaLaunchSucceedDelegate;

// The article page for what the article-to-open record (VLWebviewInfoModel) holds when it loads.
struct VLArticleRoute {
  static constexpr const char* kName = "article";
};

// The login and registration screen, to be presented. It reads whetherTouchRegister / whetherTouchLogin of the
// app-state record when it loads.
struct VLLoginRoute {
  static constexpr const char* kName = "login";
  // 1 when a screen that needs a login opens it: the delegate is then told of the login.
  qint64 loginStyle = 0;
  bool whiteBackground = false;
  bool hidesBottomBarWhenPushed = false;
  UIModalTransitionStyle transitionStyle = UIModalTransitionStyle::CoverVertical;
  std::weak_ptr<VLRegisterAndLoginDelegate> delegate;
  // Runs once, after the next successful login.
  std::function<void()> onLogin;
};

// A new four-tab root screen: the login screen opened from the first-use guide ends on it.
struct VLRootRoute {
  static constexpr const char* kName = "root";
};

// The subscription screen on a segment: 0 the channels, 1 my subscriptions.
struct VLSubscriptionRoute {
  static constexpr const char* kName = "subscription";
  int segmentIndex = 0;
};

// The page of a third-level category, opened from a channel page or from an article page.
struct VLCategoryRoute {
  static constexpr const char* kName = "category";
  QString thirdTypeName;
  qint64 firstTypeId = 0;
  qint64 secondTypeID = 0;
  qint64 thirdTypeId = 0;
  bool whetherFromInfoTable = true;

  // The page of a category chosen in a channel's lists rather than from an article.
  static VLCategoryRoute fromChannel(const VLThreeSortModel& node);
};

// What the personal data screen tells its opener: a logout (the logged-out session is in place) and a saved
// profile (with the avatar then in force).
struct VLPersonalDataHooks {
  std::function<void()> getOutLogin;
  std::function<void(const std::shared_ptr<UIImage>& avatar)> updatedInfo;
};

// The personal data screen.
struct VLPersonalDataRoute {
  static constexpr const char* kName = "personal data";
  VLPersonalDataHooks hooks;
};

// The points pages: the day's points ("日积Vorla") and the points shop.
struct VLDayAccumulateVorlaRoute {
  static constexpr const char* kName = "VLDayAccumulateVorlaViewController";
};
struct VLShopRoute {
  static constexpr const char* kName = "VLShopViewController";
};

// What a check-in screen is given: the activity it opens, the name it passes on, whom it tells of an accepted
// check-in (the user's own list; nobody for the hub and the detail page) and whether the activity's detail page
// opened it (whetherFromActivityDetailEnter).
struct VLCheckInArguments {
  qint64 activityID = 0;
  QString activityName;
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate;
  bool fromDetail = false;
};
struct VLRunCheckInRoute : VLCheckInArguments {
  static constexpr const char* kName = "run check-in";
};
struct VLCyclingCheckInRoute : VLCheckInArguments {
  static constexpr const char* kName = "cycling check-in";
};
struct VLPublicFitnessCheckInRoute : VLCheckInArguments {
  static constexpr const char* kName = "public fitness check-in";
};

// The application's own editor of a new community post in the topic: the app topic page presents it in a new
// navigation controller, the community topic page pushes it.
struct VLComEditRoute {
  static constexpr const char* kName = "community post editor";
  CommunityTopicRef topic;
};

// A chat: a private chat with a user (1), a discussion (2), a group (3) and so on, by the messaging kit's type
// codes, with the title bar's text and the user name its title label shows. A row of the conversation list also
// hands on its record: the chat then knows its unread count and shows the new-message and unread icons.
struct VLChatRoute {
  static constexpr const char* kName = "chat";
  int conversationType = 1;
  QString targetId;
  QString userName;
  QString title;
  std::optional<MessagingKitConversationModel> conversation;
};

// "我的会话", the list of the user's conversations, pushed from the "我" tab.
struct VLChatListRoute {
  static constexpr const char* kName = "chat list";
};

// The chat's two storyboard scenes, named as the storyboard names them (ZelStoryboard): a chat user's details and
// the add-friend screen. Their openers give them the user's record.
struct ZelPersonDetailRoute {
  static constexpr const char* kName = "ZelPersonDetailViewController";
};
struct ZelAddFriendRoute {
  static constexpr const char* kName = "ZelAddFriendViewController";
};

using VLAllRoutes = std::tuple<VLArticleRoute, VLLoginRoute, VLRootRoute, VLSubscriptionRoute, VLCategoryRoute,
                               VLPersonalDataRoute, VLDayAccumulateVorlaRoute, VLShopRoute, VLRunCheckInRoute,
                               VLCyclingCheckInRoute, VLPublicFitnessCheckInRoute, VLComEditRoute, VLChatRoute,
                               VLChatListRoute, ZelPersonDetailRoute, ZelAddFriendRoute, TaviProfileSettingsRoute,
                               TaviTopicListRoute, TaviUserListRoute, TaviUserCenterRoute, TaviPostEditRoute,
                               TaviForwardEditRoute, TaviRemoteNoticeRoute, TaviFindRoute, TaviSearchRoute>;
// Routes whose screen is still to come: until the shell gives one a maker, opening it logs and opens nothing,
// without failing the check that every route of VLAllRoutes has a maker.
using VLAwaitedRoutes = std::tuple<>;

class VLRoutes {
public:
  template <class Route>
  using Maker = std::function<std::shared_ptr<UIViewController>(const Route& route)>;

  VLRoutes() = delete;

  template <class Route>
  static void setMaker(Maker<Route> maker) {
    slot<Route>() = std::move(maker);
  }
  template <class Route>
  static bool hasMaker() {
    return bool(slot<Route>());
  }

  // A new screen for the route; nullptr (after a failed check) when the route has no maker.
  template <class Route>
  static std::shared_ptr<UIViewController> make(const Route& route) {
    const auto& maker = slot<Route>();
    if (!maker) return noMaker(Route::kName, isAwaited<Route>());
    return maker(route);
  }

  // Pushes the route's screen on `from`'s navigation controller with the bottom bar hidden; false when `from`
  // has no navigation controller or no screen was made.
  template <class Route>
  static bool push(UIViewController& from, const Route& route, bool animated = true) {
    auto navigation = from.navigationController();
    return navigation && pushOn(*navigation, make(route), animated);
  }

  // Presents the route's screen from `from`, animated; false when no screen was made.
  template <class Route>
  static bool present(UIViewController& from, const Route& route) {
    auto screen = make(route);
    if (screen) from.presentViewController(screen, true);
    return bool(screen);
  }

  // The names of the routes that have no maker, in VLAllRoutes' order.
  static QStringList routesWithoutMaker();

  // Forgets every maker.
  static void reset(TestResetKey);

private:
  template <class Route>
  static Maker<Route>& slot() {
    static Maker<Route> maker;
    return maker;
  }
  template <class Route>
  static constexpr bool isAwaited() {
    return std::apply([](const auto&... route) { return (std::is_same_v<Route, std::decay_t<decltype(route)>> || ...); },
                      VLAwaitedRoutes());
  }
  static std::shared_ptr<UIViewController> noMaker(const char* routeName, bool awaited);
  static bool pushOn(UINavigationController& navigation, const std::shared_ptr<UIViewController>& screen,
                     bool animated);
};
