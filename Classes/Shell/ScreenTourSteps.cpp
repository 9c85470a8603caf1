#include "ScreenTourSteps.h"

#include "ScreenTour.h"

namespace ScreenTourSteps {

void addAll(ScreenTour& tour) {
  addHomeSteps(tour);
  addArticleSteps(tour);
  addAccountSteps(tour);
}

}  // namespace ScreenTourSteps
