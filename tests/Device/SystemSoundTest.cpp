/*
 * Checks that sounds and vibrations go into one ordered log stamped with run loop time, so running
 * the loop for 0.5 seconds sets the two entries exactly that far apart.
 */
#include "Device/SystemSound.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemSound, RecordsSoundsAndVibrationInOrderWithTheirTime) {
  EXPECT_TRUE(SystemSound::played().isEmpty());
  AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
  RunLoop::main().runFor(0.5);
  SystemSound::play(1007);
  EXPECT_EQ(SystemSound::playedIds(), (QList<SystemSoundID>{4095, 1007}));
  EXPECT_EQ(SystemSound::vibrationCount(), 1);
  EXPECT_DOUBLE_EQ(SystemSound::played().at(1).time - SystemSound::played().at(0).time, 0.5);
  SystemSound::clear();
  EXPECT_EQ(SystemSound::vibrationCount(), 0);
}

}  // namespace
