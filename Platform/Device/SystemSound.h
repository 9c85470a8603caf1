#pragma once
// System sounds and vibration (AudioToolbox). There is no speaker or motor to drive here: each request is
// recorded in order, with the run loop's time, so that tests and the demo can see what the phone would play.

#include <QList>

using SystemSoundID = quint32;

// The phone's id that makes the device vibrate instead of playing a sound.
inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

class SystemSound {
public:
  struct Played {
    SystemSoundID soundId = 0;
    double time = 0.0;  // run-loop time
  };

  SystemSound() = delete;

  static void play(SystemSoundID soundId);
  // Everything played since the last clear, oldest first.
  static QList<Played> played();
  static QList<SystemSoundID> playedIds();
  static int vibrationCount();
  static void clear();
};

// The phone's C entry point, for code that calls it by that name.
inline void AudioServicesPlaySystemSound(SystemSoundID soundId) { SystemSound::play(soundId); }
