#pragma once
// A tap on a received-comment row of the message box, with the row's tag.

#include <QtGlobal>

class VLReceiveCommentCellDelegate {
public:
  virtual ~VLReceiveCommentCellDelegate() = default;
  virtual void howToHandleCell(qint64 tag) = 0;
};
