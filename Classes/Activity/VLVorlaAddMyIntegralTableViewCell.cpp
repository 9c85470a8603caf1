/*
 * Draws one joined activity on a white card whose subviews are built once in the constructor and
 * refilled by setCellData for whichever row the cell then serves. The cell keeps no model: it gets
 * the whole list with an index path and looks its row up, falling back to fixed texts when the
 * list no longer reaches that far.
 */
#include "VLVorlaAddMyIntegralTableViewCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

// Maps an activity id to a bundled picture name, for example 12 to "cycle". Ids outside 11 to 15
// give an empty string, which setCellData tests before it loads an image.
QString myActivityPicture(qint64 activityId) {
  switch (activityId) {
    case 11: return QStringLiteral("publicRun");
    case 12: return QStringLiteral("cycle");
    case 13: return QStringLiteral("plank");
    case 14: return QStringLiteral("sitUp");
    case 15: return QStringLiteral("pushUp");
    default: return {};
  }
}

std::shared_ptr<UILabel> myActivityLabel(const QColor& colour, double fontSize) {
  auto label = std::make_shared<UILabel>();
  label->setTextColor(colour);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  return label;
}

}  // namespace

VLVorlaAddMyIntegralTableViewCell::VLVorlaAddMyIntegralTableViewCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, W, 90));
  setBackgroundColor(VLPalette::kPaleBackground);
  auto card = std::make_shared<UIView>(CGRect(20, 10, W - 40, 70));
  card->setBackgroundColor(Qt::white);
  contentView()->addSubview(card);
  activityImageView_ = std::make_shared<UIImageView>(CGRect(5, 10, 50, 50));
  activityImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  card->addSubview(activityImageView_);
  // Positions are relative to the card. The picture ends at 55, so the texts start at 75; on a
  // screen 375 wide the card is 335 and the name gets 250.
  const CGFloat nameLeft = activityImageView_->frame().right() + 20;
  const CGFloat nameWidth = card->frame().width() - nameLeft - 10;
  nameLabel_ = myActivityLabel(VLPalette::kText, VLFontScale::kMediumTitle);
  nameLabel_->setFrame(CGRect(nameLeft, 0, nameWidth, 40));
  insistDaysLabel_ = myActivityLabel(VLPalette::kSecondaryText, VLFontScale::kFootnote);
  // The 70 points given up here hold the state label: a gap of 10, its width of 40 and 20 spare at
  // the right.
  insistDaysLabel_->setFrame(CGRect(nameLeft, 40, nameWidth - 70, 20));
  launchCardLabel_ = myActivityLabel(VLPalette::kTertiaryText, VLFontScale::kFootnote);
  launchCardLabel_->setFrame(CGRect(insistDaysLabel_->frame().right() + 10, 40, 40, 20));
  card->addSubview(nameLabel_);
  card->addSubview(insistDaysLabel_);
  card->addSubview(launchCardLabel_);
}

void VLVorlaAddMyIntegralTableViewCell::setCellData(const QList<VLVorlaAddMyActivityModel>& allData,
                                                    const NSIndexPath& andIndexPath) {
  const qint64 row = andIndexPath.row();
  // The owner may have emptied its list while the table still asks for rows it counted before, so
  // the index is checked before at() is called, which requires a valid one.
  if (row < 0 || row >= allData.size()) {
    activityImageView_->setImage(UIImage::imageNamed(QStringLiteral("Vorla公益跑")));
    nameLabel_->setText(QStringLiteral("Vorla活动"));
    insistDaysLabel_->setText(QStringLiteral("已坚持0天"));
    launchCardLabel_->setText(QStringLiteral("未打卡"));
    launchCardLabel_->setTextColor(VLPalette::kDeepAccent);
    return;
  }
  const auto& model = allData.at(int(row));
  nameLabel_->setText(model.activityName);
  insistDaysLabel_->setText(QStringLiteral("已坚持%1天").arg(model.insistDays));
  // Both branches set text and colour, because a reused cell still carries those of the row it
  // showed last.
  if (model.hasLaunched != 0) {
    launchCardLabel_->setText(QStringLiteral("已打卡"));
    launchCardLabel_->setTextColor(VLPalette::kTertiaryText);
  } else {
    launchCardLabel_->setText(QStringLiteral("未打卡"));
    launchCardLabel_->setTextColor(VLPalette::kJoined);
  }
  const QString picture = myActivityPicture(model.activityId);
  if (!picture.isEmpty()) activityImageView_->setImage(UIImage::imageNamed(picture));
}
