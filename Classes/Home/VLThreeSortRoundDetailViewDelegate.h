#pragma once
// Told which picture of the category page's header was tapped (0, 1 or 2, left to right).

#include <QtGlobal>

class VLThreeSortRoundDetailViewDelegate {
public:
  virtual ~VLThreeSortRoundDetailViewDelegate() = default;
  virtual void touchRefreshThreeType(qint64 tag) = 0;
};
