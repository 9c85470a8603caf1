#include "Kits/CommunityUser.h"

QString CommunityUser::iconUrlStrWithType(int type) const {
  switch (static_cast<IconSize>(type)) {
    case IconSize::Medium: return icon_url.value(QStringLiteral("640")).toString();
    case IconSize::Original: return icon_url.value(QStringLiteral("origin")).toString();
    case IconSize::Small: break;
  }
  return icon_url.value(QStringLiteral("240")).toString();
}
