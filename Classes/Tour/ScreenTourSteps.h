#pragma once
// Each subsystem adds its pictures to the tour in a file of its own (ScreenTour<Subsystem>Steps.cpp); the tour
// takes them in the order they are added here, after the launch screen and the four tabs.

class ScreenTour;

namespace ScreenTourSteps {
void addAll(ScreenTour& tour);
// The "精选" tab: the channel container, the recommend channel and search.
void addHomeSteps(ScreenTour& tour);
// The category channels with subscriptions, and a second page loaded.
void addChannelSteps(ScreenTour& tour);
// The subscription screen on both segments (with the first-use overlay on a first run) and the
// my-subscriptions grid in edit mode.
void addSubscriptionSteps(ScreenTour& tour);
// The article page: opened, its font sheet, its photo browser, the block under it, the feedback form, the
// comments.
void addArticleSteps(ScreenTour& tour);
// The image picker over the album: its grid and its crop page.
void addMediaSteps(ScreenTour& tour);
// The "话题" tab logged out, and the login screen a topic tap opens.
void addCommunityLoggedOutSteps(ScreenTour& tour);
// The login screen and a login with the sample account; later pictures show a logged-in user.
void addAccountSteps(ScreenTour& tour);
// The "我" tab and the local collections before anybody logs in.
void addMineLoggedOutSteps(ScreenTour& tour);
// The "我" tab logged in, its settings, feedback, about and invitation pages, the browsing history, the messages
// and the collections.
void addMineSteps(ScreenTour& tour);
// The "话题" tab logged in, with the unread dot of the received comments.
void addCommunitySteps(ScreenTour& tour);
// The topic page at its top and end, the hot posts, a post's detail with its photo browser, a reply, the sheet
// deleting one's own comment, and the message box on both tabs (logged in).
void addCommunityPostSteps(ScreenTour& tour);
// The community's post rows over the sample posts of every kind, and the full-screen viewer opened from them.
void addCommunityFeedSteps(ScreenTour& tour);
// The community's post lists: topic posts with a pull held and at the end of its pages, nearby posts around a
// place and around the device, the in-app web page and an empty list (logged in).
void addCommunityListSteps(ScreenTour& tour);
// The layer's post detail: a forward with its likers and comments, the post and comment menus, the delete
// confirmation, the comment input bar over the keyboard and the emoji keyboard, and the bar over the comments.
void addCommunityDetailSteps(ScreenTour& tour);
// The community's people: user centres, album, lists, login, profile settings and sharing.
void addCommunityPeopleSteps(ScreenTour& tour);
// The community search from the "话题" tab root's search icon: users and posts found, nothing found, and the
// list "相关用户" behind "更多".
void addCommunitySearchSteps(ScreenTour& tour);
// The community's notices: a community push while active with both alerts and the post it opens, the comment
// and like notice lists, the likers of a post and the share panel over a feed list (logged in).
void addCommunityNoticeSteps(ScreenTour& tour);
// The administrator notices opened by an administrator's push ("查看") and from "话题" → "发现" → "通知".
void addCommunityRemoteNoticeSteps(ScreenTour& tour);
// The message centre reached through "发现": "@我" with its dots, the sent comments, the likes and the reply bar
// raised (logged in).
void addCommunityNoticeCentreSteps(ScreenTour& tour);
// The application's post editor with text and pictures, its source choice, the album with ordered ticks, the
// nine-picture limit and the emoji keyboard (logged in).
void addCommunityEditorSteps(ScreenTour& tour);
// The community post editor: new posts with topics, mentions, a place and pictures, the too-long notice, a
// forward of a forward chain and a refused post's draft (logged in).
void addCommunityPostEditorSteps(ScreenTour& tour);
// The camera under the still-picture source: "拍照" in the post editor's source choice, the camera page, the crop
// page after the shot and the picture in the editor's strip (logged in).
void addCameraSteps(ScreenTour& tour);
// The activities hub, an activity's detail with the body information alert, the cycling check-in before and
// after a check-in, my activities, the daily points page and the points shop (logged in).
void addActivitySteps(ScreenTour& tour);
// Public fitness: the plank with its pull-down list, countdown, stopwatch and result; sit-ups with the group-size
// sheet and the day's result; push-ups.
void addFitnessSteps(ScreenTour& tour);
// The article page of a logged-in reader: the comment input bar with the keyboard up, and a comment's replies.
void addArticleCommentSteps(ScreenTour& tour);
// The messaging kit's own screens, opened directly: the seeded private chat, the new-message icon, the emoji
// and extension panels, a picture sent from the album and its preview, the conversation list and its folded list.
void addMessagingKitSteps(ScreenTour& tour);
// Messaging, logged in: the forced-offline alert when another device connects as the account, then reconnected.
void addMessagingSteps(ScreenTour& tour);
// Logged in: a push alert while active, and a push tapped in the background opening its article.
void addPushSteps(ScreenTour& tour);
// The chat's contacts, logged in (opened directly until the conversation list leads to them): the address book,
// a friend's detail with its menu and the voice-call message, the contact picker with members chosen, the friend
// search filtered and the add-friend scene after "请求已发送".
void addChatSteps(ScreenTour& tour);
// The chat screen, logged in: a message notification tapped in the background, and the seeded discussion's chat.
void addChatScreenSteps(ScreenTour& tour);
// The conversation list from the "我" tab (logged in): its rows with friend requests, a pinned row and the folded
// groups, a row's actions, the shortcut menu and a discussion made from the contact picker (deleted afterwards).
void addChatListSteps(ScreenTour& tour);
// The conversation settings from the conversation list's rows and the chat's settings button (logged in): the
// owner's discussion settings with its delete mode, self-removal alert, clear-history sheet, rename screen (by the
// name row) and quit sheet; a member's settings of a closed discussion and a background picked there; the private
// settings; the room settings, opened directly.
void addChatSettingsSteps(ScreenTour& tour);
// The community's discover menu from the "话题" tab's "发现": the tab root's bar items, the menu with its dots,
// the settings and the push status page off and on, the tab root after a logout, the favourites after a drop and,
// logged out, the community login that "关注" on "用户推荐" brings.
void addCommunityFindSteps(ScreenTour& tour);
// The article page scrolled to the end of its text, its late pictures in: the block under it follows the text.
void addArticleEndSteps(ScreenTour& tour);
// A new student's road, by taps: a new number registered with a school, the first profile with a portrait from the
// album, nickname and sex, a comment, a post, a message to the sample account, a logout and a login; then the
// student's personal page, the "我" tab, the article's comments, the community user centre and, as the sample
// account again, the chat with the student.
void addStudentSteps(ScreenTour& tour);
// The article's comment box with three lines typed into it, logged in: it shows two, the caret's line in view.
void addArticleCommentBoxSteps(ScreenTour& tour);
// The new student's day, logged in as the student again: Excel followed and the ability channel listing it, an
// Excel article voted good, collected and opened again, and the points page with the day's tasks.
void addStudentDaySteps(ScreenTour& tour);
}  // namespace ScreenTourSteps
