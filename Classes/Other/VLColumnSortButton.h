#pragma once
// A subscribe button that carries its row: the cell, the row's second- and third-level category nodes, the
// index path and the section, read by the screen when the button is tapped.

#include "VLThreeSortModel.h"
#include "VLTwoSortModel.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"

#include <memory>

class VLColumnSortButton : public UIButton {
public:
  using UIButton::UIButton;

  std::shared_ptr<UIView> cellDelegate;
  std::shared_ptr<VLTwoSortModel> findType_2Delegate;
  std::shared_ptr<VLThreeSortModel> findType_3Delegate;
  NSIndexPath indexPath;
  qint64 section = 0;
};
