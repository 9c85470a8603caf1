/*
 * Registers the tour's step groups on one ScreenTour in a fixed order, with the logged-out steps
 * ahead of the account steps.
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
  addMineLoggedOutSteps(tour);
  addAccountSteps(tour);
  addMineSteps(tour);
  addActivitySteps(tour);
  addFitnessSteps(tour);
  addArticleCommentSteps(tour);
}

}  // namespace ScreenTourSteps
