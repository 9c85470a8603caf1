#pragma once
// A tap on a received-like row of the message box, with the row's tag.

#include <QtGlobal>

class VLthumbUpCellDelegate {
public:
  virtual ~VLthumbUpCellDelegate() = default;
  virtual void clickThumbUp(qint64 tag) = 0;
};
