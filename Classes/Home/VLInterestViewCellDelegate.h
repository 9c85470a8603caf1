#pragma once
// What an interest card tells its page: the item at that path measured itself anew and must be laid out again.

#include "UIKit/NSIndexPath.h"

class VLInterestViewCellDelegate {
public:
  virtual ~VLInterestViewCellDelegate() = default;
  virtual void setCellSizeWithIndexPath(const NSIndexPath& indexPath) = 0;
};
