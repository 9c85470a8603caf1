/*
 * Maps a user level to a bundled badge picture and sizes the view to it once, on construction;
 * without a picture the size is zero.
 */
#include "TaviLevelImage.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "UIKit/UIImage.h"

TaviLevelImage::TaviLevelImage(unsigned level) {
  setUserLevel(level);
  const auto picture = image();
  setFrame({0, 0, picture ? picture->size().width() : 0, picture ? picture->size().height() : 0});
}

QString TaviLevelImage::imageNameForLevel(unsigned level) {
  static const char* const kNames[] = {"qingtongx", "baiyingx", "huangjinx", "huangguanx"};
  // Level 1 gives "baiyingx"; level 4 is past the table and gives no name.
  return level < std::size(kNames) ? QString::fromLatin1(kNames[level]) : QString();
}

void TaviLevelImage::setUserLevel(unsigned level) {
  const QString name = imageNameForLevel(level);
  setImage(name.isEmpty() ? nullptr : taviBundleImage(name));
}
