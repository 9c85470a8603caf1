#include "ScreenTourSteps.h"

#include "ScreenTour.h"

namespace ScreenTourSteps {

void addAll(ScreenTour& tour) {
  addHomeSteps(tour);
  addChannelSteps(tour);
}

}  // namespace ScreenTourSteps
