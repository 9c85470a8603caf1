#pragma once
// The activity screens' pictures: the "Vorla+" title mark, the sign-up tick and its three dots, the donation
// heart, the small pictures of the run, cycling and the three exercises, the check-in screens' calendar, heart,
// day marks, start-panel footprints, bicycle and share arrow, the application icon shared with the cards, the
// stepping screen's track, footprint and runner, the public fitness screen's title arrow, countdown, clock face,
// dot and group-size button, and the points page's default avatar, arrow and task pictures, at twice their point
// size.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class ActivityArt {
public:
  ActivityArt() = delete;

  // Names without "@2x.png", with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
  static constexpr int kRunnerFrameCount = 2;
  // The stepping screen's runner ("running.gif"): legs and arms swinging.
  static std::vector<QImage> runnerFrames();
};
