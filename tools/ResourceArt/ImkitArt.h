#pragma once
// The messaging kit's pictures in "Imkit.bundle", drawn at twice their point size: the portraits' placeholders,
// the input bar's keys, the extension panel's icons, the emoji panel's backspace, the failed mark, the
// location-share pin, the new-message and unread icons' arrows, the back arrow and the member grid's add and
// remove tiles.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class ImkitArt {
public:
  ImkitArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/.
  static std::vector<std::pair<QString, QImage>> all();
};
