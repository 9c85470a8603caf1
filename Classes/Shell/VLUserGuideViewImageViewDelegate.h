#pragma once
// Told when the lower middle of a picture guide page is tapped, with the page's tag (1 to 4). Optional.

#include <QtGlobal>

class VLUserGuideViewImageViewDelegate {
public:
  virtual ~VLUserGuideViewImageViewDelegate() = default;
  virtual void pageTurn(qint64 tag) {}
};
