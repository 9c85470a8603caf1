#pragma once
// Flat round icons for the share sheet's five platforms and the failure icon of the error toast, drawn at
// twice their point size.

#include <QImage>

class ShareIcons {
public:
  ShareIcons() = delete;

  static constexpr int kIconPixels = 120;
  static constexpr int kFailedIconPixels = 74;

  // 0 Sina Weibo, 1 WeChat friends, 2 WeChat moments, 3 QQ, 4 Qzone; a null image for any other.
  static QImage platformIcon(int index);
  // A white ring with a cross, for the dark toast panel.
  static QImage failedIcon();
};
