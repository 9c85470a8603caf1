#pragma once
// The subscription screen's pictures, drawn at twice their point size: the decorations of the four group tabs
// ("studyup", "studydown", "Abilityup", "Abilitydown", "planup", "plandown", "interestup", "interestdown"),
// shown on the yellow tab of the selected group, and the second first-use overlay's follow mark, guide line and
// guide text ("引导订阅", "引导线条", "引导点击订阅文字").

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class SubscriptionArt {
public:
  SubscriptionArt() = delete;

  // Names without the "@2x.png" ending, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
