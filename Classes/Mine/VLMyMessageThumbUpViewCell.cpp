/*
 * Fills a praise row with the praiser, a fixed notice and the quoted comment.
 */
#include "VLMyMessageThumbUpViewCell.h"

#include "VLMyMessagePraiseModel.h"

#include "UIKit/UILabel.h"

void VLMyMessageThumbUpViewCell::setMessagePraiseCellWithModel(const VLMyMessagePraiseModel& model) {
  showPerson(model.praiserName, model.praiserPhoto);
  userRespondLable()->setText(QStringLiteral("赞了你的评论"));
  // The notice does not vary, so 20 stands where the reply row passes a measured height.
  placeBody(20, model.comment, model.date);
}
