#include "ScreenTourSteps.h"

#include "ScreenTour.h"

namespace ScreenTourSteps {

void addAll(ScreenTour& tour) { (void)tour; }

}  // namespace ScreenTourSteps
