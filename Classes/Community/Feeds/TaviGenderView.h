#pragma once
// The small male or female mark beside a user's name: "♂.png" for gender 1, "♀.png" for 0, nothing for any other
// value. `genderName` gives the matching word ("男", "女"), empty for other values.

#include "UIKit/UIImageView.h"

class TaviGenderView : public UIImageView {
public:
  static constexpr double kSide = 15;

  static QString genderName(quint64 gender);
  explicit TaviGenderView(quint64 gender);

  void setUserGender(quint64 gender);

  // UIView:
  QString className() const override { return QStringLiteral("TaviGenderView"); }
};
