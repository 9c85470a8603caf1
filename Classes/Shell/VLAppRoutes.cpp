/*
 * Turns routes into view controllers and hands the functions that do so to VLRoutes. A maker
 * constructs its controller, copies the route's arguments into it and returns it as a
 * UIViewController; presenting it is left to the caller. Routes whose contents are not read go
 * through plainScreen, the rest through a named function or a short lambda. registerAll is the way
 * in and ends with the community's people screens. The makers keep no state between calls, so what
 * a screen needs must travel in its route.
 */
#include "VLAppRoutes.h"

#include "TaviZuvoMessageHandler.h"
#include "rootViewController.h"

#include "Account/VLPersonalDataViewController.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Activity/VLDayAccumulateVorlaViewController.h"
#include "Activity/VLShopViewController.h"
#include "Activity/VLVorlaMyActivityViewController.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Chat/ZelAddFriendViewController.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZelPersonDetailViewController.h"
#include "Community/Editor/TaviEditViewController.h"
#include "Chat/ChatListViewController.h"
#include "Community/Editor/TaviEmojiKeyboardView.h"
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Community/Users/TaviRemoteNoticeViewController.h"
#include "Community/Users/TaviSearchViewController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Community/Users/TaviZuvoLoginHandler.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIView.h"

namespace {

// For routes that carry nothing the screen needs. It takes no route itself, so each registration
// wraps it in a lambda that accepts the route and ignores it. Screen must be default-constructible
// and derive from UIViewController.
template <class Screen>
std::shared_ptr<UIViewController> plainScreen() {
  return std::make_shared<Screen>();
}

// Copies the route into a fresh login screen. The optional parts are applied only when the route
// sets them, so a route that leaves them out keeps the controller's own defaults.
std::shared_ptr<UIViewController> loginRouteScreen(const VLLoginRoute& route) {
  auto login = std::make_shared<VL_RegisterAndLoginViewController>();
  login->setLoginStyle(route.loginStyle);
  login->setDelegate(route.delegate);
  if (route.onLogin) login->getLoginWithBlock(route.onLogin);
  // Only ever switched on here: false in the route means "leave as it is", not "show the bar".
  if (route.hidesBottomBarWhenPushed) login->setHidesBottomBarWhenPushed(true);
  login->setModalTransitionStyle(route.transitionStyle);
  // Kept last because, as in UIKit, asking a controller for its view can load it, and the style,
  // delegate and block should be in place by then.
  if (route.whiteBackground) login->view()->setBackgroundColor(Qt::white);
  return login;
}

// The bottom bar is hidden whatever the route says; the route chooses only the segment shown.
std::shared_ptr<UIViewController> subscriptionScreen(const VLSubscriptionRoute& route) {
  auto screen = std::make_shared<VLSubcriptionMainViewController>();
  screen->setSegmentIndex(route.segmentIndex);
  screen->setHidesBottomBarWhenPushed(true);
  return screen;
}

// This page takes its arguments as public members, not setters, so a field missed here goes
// unnoticed by the compiler and keeps its default.
std::shared_ptr<UIViewController> categoryScreen(const VLCategoryRoute& route) {
  auto page = std::make_shared<VLSortDetailViewControl>();
  page->thirdTypeName = route.thirdTypeName;
  page->firstTypeId = route.firstTypeId;
  page->secondTypeID = route.secondTypeID;
  page->thirdTypeId = route.thirdTypeId;
  page->whetherFromInfoTable = route.whetherFromInfoTable;
  page->setHidesBottomBarWhenPushed(true);
  return page;
}

// The hooks go in through the constructor, so they are there before any other call on the screen.
std::shared_ptr<UIViewController> personalDataScreen(const VLPersonalDataRoute& route) {
  return std::make_shared<VLPersonalDataViewController>(route.hooks);
}

// The check-in screens take their arguments through their own setters.
template <class Screen>
std::shared_ptr<UIViewController> checkInScreen(const VLCheckInArguments& arguments) {
  // Screen is a template argument, so a check-in controller that lacks one of these four setters
  // fails to compile where it is registered below.
  auto screen = std::make_shared<Screen>();
  screen->setActivityID(arguments.activityID);
  screen->setActivityName(arguments.activityName);
  screen->setWhetherFromActivityDetailEnter(arguments.fromDetail);
  screen->setDelegate(arguments.delegate);
  return screen;
}

// Serves a chat opened with or without a stored conversation. The type, target, user name and
// title come from the route in both cases; the conversation adds the unread state.
std::shared_ptr<UIViewController> chatScreen(const VLChatRoute& route) {
  auto chat = std::make_shared<ZelChatViewController>();
  chat->setConversationType(route.conversationType);
  chat->setTargetId(route.targetId);
  chat->setUserName(route.userName);
  chat->setTitle(route.title);
  // With a conversation holding 3 unread messages the screen is given 3 and both icons are
  // enabled. Without one, the pointer must not be followed, and the count and icons stay at the
  // screen's defaults.
  if (route.conversation) {
    chat->setConversation(*route.conversation);
    chat->setUnReadMessage(route.conversation->unreadMessageCount);
    chat->setEnableNewComingMessageIcon(true);
    chat->setEnableUnreadMessageIcon(true);
  }
  return chat;
}

// The uid is needed to create the controller; the completion and the registration error are handed
// over afterwards, also when they are empty.
std::shared_ptr<UIViewController> communityProfileScreen(const TaviProfileSettingsRoute& route) {
  auto screen = TaviProfileSettingController::initWithUid(route.uid);
  screen->setCompletion(route.completion);
  screen->setRegisterError(route.registrationError);
  return screen;
}

// The request decides which topics are listed, so one controller serves every topic list and
// routes differ only in their arguments.
std::shared_ptr<UIViewController> communityTopicList(const TaviTopicListRoute& route) {
  auto list = std::make_shared<TaviTopicsTableViewController>();
  list->setFetchRequest(route.request);
  list->setTitle(route.title);
  list->setIsShowNextButton(route.showNextStep);
  list->setCompletion(route.completion);
  return list;
}

std::shared_ptr<UIViewController> communityUserList(const TaviUserListRoute& route) {
  // The completion can only be given at creation here, hence the two ways to make the list;
  // request and title are set alike for both.
  auto list = route.completion ? TaviUsersTableViewController::initWithCompletion(route.completion)
                               : std::make_shared<TaviUsersTableViewController>();
  list->setFetchRequest(route.request);
  list->setTitle(route.title);
  return list;
}

// The community's people screens and its login handler.
void registerCommunityPeople() {
  VLRoutes::setMaker<TaviProfileSettingsRoute>(communityProfileScreen);
  VLRoutes::setMaker<TaviTopicListRoute>(communityTopicList);
  VLRoutes::setMaker<TaviUserListRoute>(communityUserList);
  // The cast gives the lambda the same return type as the other makers, a pointer to the base
  // class.
  VLRoutes::setMaker<TaviUserCenterRoute>([](const TaviUserCenterRoute& route) {
    return std::static_pointer_cast<UIViewController>(TaviUserCenterViewController::initWithUser(route.user));
  });
  VLRoutes::setMaker<TaviRemoteNoticeRoute>([](const auto&) { return plainScreen<TaviRemoteNoticeViewController>(); });
  VLRoutes::setMaker<TaviFindRoute>([](const auto&) { return plainScreen<TaviFindViewController>(); });
  // Not a route: the login handler registers its own maker.
  TaviZuvoLoginHandler::registerMaker();
  VLRoutes::setMaker<TaviSearchRoute>([](const TaviSearchRoute& route) {
    auto search = std::make_shared<TaviSearchViewController>();
    search->setDismissBlock(route.dismissBlock);
    return std::static_pointer_cast<UIViewController>(search);
  });
}

}  // namespace

// Passes functions rather than screens, so no controller in the makers above is constructed until
// its route is asked for. A new route needs its line here or in registerCommunityPeople.
void VLAppRoutes::registerAll() {
  VLRoutes::setMaker<VLArticleRoute>([](const auto&) { return plainScreen<VLInfoWebViewController>(); });
  VLRoutes::setMaker<VLLoginRoute>(loginRouteScreen);
  VLRoutes::setMaker<VLRootRoute>([](const auto&) { return plainScreen<rootViewController>(); });
  VLRoutes::setMaker<VLSubscriptionRoute>(subscriptionScreen);
  VLRoutes::setMaker<VLCategoryRoute>(categoryScreen);
  VLRoutes::setMaker<VLPersonalDataRoute>(personalDataScreen);
  VLRoutes::setMaker<VLDayAccumulateVorlaRoute>(
      [](const auto&) { return plainScreen<VLDayAccumulateVorlaViewController>(); });
  VLRoutes::setMaker<VLShopRoute>([](const auto&) { return plainScreen<VLShopViewController>(); });
  // Three routes share one template and differ only in the controller; each route must be usable
  // as a VLCheckInArguments.
  VLRoutes::setMaker<VLRunCheckInRoute>(checkInScreen<VLVorlaMyActivityViewController>);
  VLRoutes::setMaker<VLCyclingCheckInRoute>(checkInScreen<VLVorlaMyCyclingViewController>);
  VLRoutes::setMaker<VLPublicFitnessCheckInRoute>(checkInScreen<VLVorlaMyPublicFitnessViewController>);
  VLRoutes::setMaker<VLComEditRoute>([](const VLComEditRoute& route) {
    return std::static_pointer_cast<UIViewController>(VLComEditTableViewController::initWithTopic(route.topic));
  });
  VLRoutes::setMaker<VLChatRoute>(chatScreen);
  // A new post and a forward open the same editor: init starts it without a feed,
  // initWithForwardFeed with the one being forwarded.
  VLRoutes::setMaker<TaviPostEditRoute>([](const auto&) {
    return std::static_pointer_cast<UIViewController>(TaviEditViewController::init());
  });
  VLRoutes::setMaker<TaviForwardEditRoute>([](const TaviForwardEditRoute& route) {
    return std::static_pointer_cast<UIViewController>(TaviEditViewController::initWithForwardFeed(route.feed));
  });
  VLRoutes::setMaker<VLChatListRoute>([](const auto&) { return plainScreen<ChatListViewController>(); });
  VLRoutes::setMaker<ZelPersonDetailRoute>([](const auto&) { return plainScreen<ZelPersonDetailViewController>(); });
  VLRoutes::setMaker<ZelAddFriendRoute>([](const auto&) { return plainScreen<ZelAddFriendViewController>(); });
  // These two register makers of their own, like the login handler, and do not go through setMaker
  // here.
  TaviEmojiKeyboardView::registerMaker();
  TaviZuvoMessageHandler::registerMaker();
  registerCommunityPeople();
}
