#pragma once
// Portraits of the local content server's sample users (the sample account and AccountStore::sampleMembers),
// drawn faces that differ by skin, hair, clothes and background: "SamplePortraits/<user id>.png", 120 x 120
// pixels. The server serves them as the users' photos.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class SamplePortraitArt {
public:
  SamplePortraitArt() = delete;

  // Names relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
  static QImage portrait(qint64 userId, bool female);
};
