/*
 * Fixes the order in which the subsystems' steps join the tour; since login state carries over
 * from step to step, the order of these calls matters.
 */
#include "ScreenTourSteps.h"

#include "ScreenTour.h"

namespace ScreenTourSteps {

void addAll(ScreenTour& tour) {
  addHomeSteps(tour);
  addChannelSteps(tour);
  addSubscriptionSteps(tour);
  addArticleSteps(tour);
  addMediaSteps(tour);
  // The two logged-out groups must come before addAccountSteps, which logs the sample account in.
  addMineLoggedOutSteps(tour);
  addCommunityLoggedOutSteps(tour);
  addAccountSteps(tour);
  addMineSteps(tour);
  addCommunitySteps(tour);
  addCommunityFindSteps(tour);
  addCommunityPostSteps(tour);
  addCommunityFeedSteps(tour);
  addCommunityListSteps(tour);
  addCommunityDetailSteps(tour);
  addCommunityPeopleSteps(tour);
  addCommunitySearchSteps(tour);
  addCommunityNoticeSteps(tour);
  addCommunityRemoteNoticeSteps(tour);
  addCommunityNoticeCentreSteps(tour);
  addCommunityEditorSteps(tour);
  addCommunityPostEditorSteps(tour);
  addCameraSteps(tour);
  addActivitySteps(tour);
  addFitnessSteps(tour);
  addArticleCommentSteps(tour);
  addMessagingKitSteps(tour);
  addMessagingSteps(tour);
  addPushSteps(tour);
  addChatSteps(tour);
  addChatScreenSteps(tour);
  addChatListSteps(tour);
  addChatSettingsSteps(tour);
  addArticleEndSteps(tour);
  addStudentSteps(tour);
  // The student steps end logged in as the sample account, so this group runs as that user.
  addArticleCommentBoxSteps(tour);
  // Logs in with the number addStudentSteps registered, so it must follow it.
  addStudentDaySteps(tour);
}

}  // namespace ScreenTourSteps
