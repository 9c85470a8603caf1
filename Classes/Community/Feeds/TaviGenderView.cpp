#include "TaviGenderView.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"

QString TaviGenderView::genderName(quint64 gender) {
  if (gender == 1) return taviCommunityText(QStringLiteral("Male"), QStringLiteral("男"));
  if (gender == 0) return taviCommunityText(QStringLiteral("Female"), QStringLiteral("女"));
  return {};
}

TaviGenderView::TaviGenderView(quint64 gender) : UIImageView(CGRect(0, 0, kSide, kSide)) { setUserGender(gender); }

void TaviGenderView::setUserGender(quint64 gender) {
  if (gender == 1) {
    setImage(taviBundleImage(QStringLiteral("♂.png")));
  } else if (gender == 0) {
    setImage(taviBundleImage(QStringLiteral("♀.png")));
  } else {
    setImage(nullptr);
  }
}
