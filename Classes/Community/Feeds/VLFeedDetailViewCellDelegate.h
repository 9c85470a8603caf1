#pragma once
// What a comment row of the post detail reports, with the row index it was filled with: a tap on the row (the
// screen decides whether the comment may be deleted), its like control and its reply button.

#include <QtGlobal>

class VLFeedDetailViewCell;

class VLFeedDetailViewCellDelegate {
public:
  virtual ~VLFeedDetailViewCellDelegate() = default;
  virtual void deleteComment(qint64 index) = 0;
  virtual void clickOnLikeView(qint64 index, VLFeedDetailViewCell& cell) = 0;
  virtual void reply(qint64 index, VLFeedDetailViewCell& cell) = 0;
};
