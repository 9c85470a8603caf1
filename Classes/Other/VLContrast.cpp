#include "VLContrast.h"

#include <cmath>

namespace {

// Above this relative luminance dark text stands out more than white does.
constexpr double kLightLuminance = 0.25;

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

bool VLContrast::isLight(const QColor& background) {
  return 0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF()) +
             0.0722 * linear(background.blueF()) >
         kLightLuminance;
}
