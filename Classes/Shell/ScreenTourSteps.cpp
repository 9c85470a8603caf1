#include "ScreenTourSteps.h"

#include "ScreenTour.h"

namespace ScreenTourSteps {

void addAll(ScreenTour& tour) {
  addHomeSteps(tour);
  addChannelSteps(tour);
  addArticleSteps(tour);
  addMediaSteps(tour);
  addAccountSteps(tour);
  addArticleCommentSteps(tour);
}

}  // namespace ScreenTourSteps
