/*
 * Checks that orientation changes always update the stored value but are posted only while
 * notification generation is on. The orientation and the generating state are static, shared by
 * the whole process, so the order of calls matters.
 */
#include "Foundation/NotificationCenter.h"
#include "UIKit/DeviceOrientation.h"

#include <gtest/gtest.h>

TEST(DeviceOrientation, ChangesAreAnnouncedOnlyWhileGenerating) {
  int posts = 0;
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      UIDeviceOrientationDidChangeNotification, nullptr, [&](const Notification&) { ++posts; });
  // A real change, yet no post, since generation has not begun.
  DeviceOrientation::setOrientation(UIDeviceOrientation::LandscapeLeft);
  EXPECT_EQ(posts, 0);
  EXPECT_EQ(DeviceOrientation::orientation(), UIDeviceOrientation::LandscapeLeft);

  DeviceOrientation::beginGeneratingDeviceOrientationNotifications();
  // Begins nest: after two of them, one end leaves generation on and the second turns it off.
  DeviceOrientation::beginGeneratingDeviceOrientationNotifications();
  DeviceOrientation::setOrientation(UIDeviceOrientation::Portrait);
  DeviceOrientation::setOrientation(UIDeviceOrientation::Portrait);  // no change, no post
  EXPECT_EQ(posts, 1);
  DeviceOrientation::endGeneratingDeviceOrientationNotifications();
  DeviceOrientation::setOrientation(UIDeviceOrientation::LandscapeRight);
  EXPECT_EQ(posts, 2);
  DeviceOrientation::endGeneratingDeviceOrientationNotifications();
  DeviceOrientation::setOrientation(UIDeviceOrientation::FaceUp);
  EXPECT_EQ(posts, 2);
  // Both helpers judge their argument, not the device, which is FaceUp by now.
  EXPECT_TRUE(DeviceOrientation::isLandscape(UIDeviceOrientation::LandscapeRight));
  EXPECT_FALSE(DeviceOrientation::isPortrait(UIDeviceOrientation::FaceUp));
}
