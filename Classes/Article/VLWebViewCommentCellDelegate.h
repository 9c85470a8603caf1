#pragma once
// Told when the praise button of a comment row is tapped; the button's indexPath names the row.

class VLThumpButton;

class VLWebViewCommentCellDelegate {
public:
  virtual ~VLWebViewCommentCellDelegate() = default;
  virtual void thumUpDiscuss(VLThumpButton& sender) = 0;
};
