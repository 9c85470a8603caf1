#pragma once
// The pictures of the message centre's title control, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the control's frame "kuang" (200 x 28, a white rounded box with a blue edge)
// and the current item's fills "left_frame", "midle_frame" and "right_item" (67 x 28 blue segments, rounded on the
// outer side of the two ends).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityNoticeCentreArt {
public:
  CommunityNoticeCentreArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
