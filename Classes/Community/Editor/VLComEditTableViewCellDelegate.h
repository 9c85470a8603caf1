#pragma once
// What the composing cell of the application's post editor asks of its screen. Every operation is optional: a
// delegate that does not override one leaves the cell's request unanswered.

#include <QString>

class VLComEditTableViewCellDelegate {
public:
  virtual ~VLComEditTableViewCellDelegate() = default;
  // Show the message to the user.
  virtual void showTipMessage(const QString& message) {}
  // Let the user add pictures.
  virtual void showImagePicker() {}
  // Remove the picture at `index` of the picked list.
  virtual void deleteImage(qint64 index) {}
};
