/*
 * Lays out and fills one row of the task list. The constructor picks the title row or a task row
 * from the index path and creates just the labels that row needs, so several members stay null;
 * setCellData later branches on the same section and row and must touch the same labels. Row 0 is
 * the group's title, which is why tasks count from row 1 and tables are read at row - 1. Taps on
 * the row's button go to the delegate with the button, which carries the index path.
 */
#include "VLDayAccumulateVorlaTableCell.h"

#include "VLActivityPage.h"

#include "Other/UIButtonWithIndexPath.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

// On a 667-point screen the scale is about 0.906, so a 60-point row becomes about 54.4 points
// high.
CGFloat taskScale() { return UIScreen::mainScreen().bounds().height() / 736; }

}  // namespace

const QStringList& VLDayAccumulateVorlaTableCell::groupTitles() {
  static const QStringList titles{"特殊任务", "每日任务[资讯]", "每日任务[活动]"};
  return titles;
}

// The order fixes what each row means: the pictures, rewards and counts below are picked by the
// same row numbers, so moving a name means moving those too.
QStringList VLDayAccumulateVorlaTableCell::taskNames(qint64 section) {
  switch (section) {
    case 0: return {"邀请好友来Vorla", "每日登录", "完善个人信息"};
    case 1: return {"阅读文章", "收藏文章", "评论文章", "分享文章", "文章点赞"};
    case 2: return {"报名活动", "Vorla公益跑", "活动打卡", "活动分享"};
    default: return {};
  }
}

CGFloat VLDayAccumulateVorlaTableCell::rowHeight(const NSIndexPath& indexPath) {
  // The invitation row needs the extra height for the note under its button.
  return (indexPath.section() == 0 && indexPath.row() == 1 ? 90 : 60) * taskScale();
}

// The layout cannot change after construction, so a cell must not be reused for another index
// path.
VLDayAccumulateVorlaTableCell::VLDayAccumulateVorlaTableCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                             const NSIndexPath& andIndexPath)
    : UITableViewCell(style, reuseIdentifier), indexPath_(andIndexPath) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat height = rowHeight(indexPath_);
  setFrame(CGRect(0, 0, W, height));
  // Sits on the last point of the row's height, which is why the height is worked out first.
  auto line = std::make_shared<UIView>(CGRect(20, height - 1, W - 40, 1));
  line->setBackgroundColor(VLPalette::kRowLine);
  contentView()->addSubview(line);
  if (indexPath_.row() == 0) {
    buildTitleRow();
  } else {
    buildTaskRow();
  }
}

void VLDayAccumulateVorlaTableCell::buildTitleRow() {
  const CGFloat C = frame().width();
  // Puts the 20-point title 10 points above the row's bottom edge at any scale: on a 736-point
  // screen it runs from 30 to 50 in a row of 60.
  const CGFloat top = 60 * taskScale() - 30;
  titleLabel_ = VLActivityPage::label(CGRect(20, top, C - 20, 20), VLPalette::kTertiaryText, VLFontScale::kFootnote);
  // value() gives an empty title, not an error, for a section beyond the list.
  titleLabel_->setText(groupTitles().value(int(indexPath_.section())));
  contentView()->addSubview(titleLabel_);
  if (indexPath_.section() != 0) addButton(QStringLiteral("开始任务"), CGRect(C - 100, top, 80, 20));
}

void VLDayAccumulateVorlaTableCell::buildTaskRow() {
  const CGFloat C = frame().width();
  const qint64 section = indexPath_.section();
  const qint64 row = indexPath_.row();
  taskImageView_ = std::make_shared<UIImageView>(CGRect(30, 20 * taskScale(), 15, 15));
  taskImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  // Section 1, row 3 asks for "task_1_3". For the invitation row setCellData replaces this
  // picture.
  taskImageView_->setImage(UIImage::imageNamed(QStringLiteral("task_%1_%2").arg(section).arg(row)));
  const CGRect picture = taskImageView_->frame();
  nameLabel_ = VLActivityPage::label(CGRect(picture.right() + 10, picture.y(), 100, 15), VLPalette::kLabelText,
                                     VLFontScale::kCallout);
  nameLabel_->setAdjustsFontSizeToFitWidth(true);
  nameLabel_->setText(taskNames(section).value(int(row - 1)));
  const CGRect name = nameLabel_->frame();
  // The name ends at 155. Special tasks have short rewards such as "+50步" and get 40 points from
  // 160; the other groups have whole phrases and get 120 points from 140, over the last 15 points
  // of the name's frame.
  rewardLabel_ = section == 0 ? VLActivityPage::label(CGRect(name.right() + 5, name.y(), 40, 15),
                                                      VLPalette::kTertiaryText, VLFontScale::kSmallCaption)
                              : VLActivityPage::label(CGRect(name.right() - 15, name.y(), 120, 15),
                                                      VLPalette::kTertiaryText, VLFontScale::kSmallCaption);
  rewardLabel_->setAdjustsFontSizeToFitWidth(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{taskImageView_, nameLabel_, rewardLabel_}) {
    contentView()->addSubview(view);
  }
  if (section != 0) {
    // Right-aligned up to C - 40, where the target label begins left-aligned, so the two read as
    // one text such as "7/20".
    doneLabel_ = VLActivityPage::label(CGRect(C - 70, name.y(), 30, 15), VLPalette::kLabelText,
                                       VLFontScale::kSmallCaption, NSTextAlignment::Right);
    // This and the "/20" below stand until setCellData puts in the row's own values.
    doneLabel_->setText(QStringLiteral("0"));
    targetLabel_ =
        VLActivityPage::label(CGRect(C - 40, name.y(), 30, 15), VLPalette::kTaskOrange, VLFontScale::kSmallCaption);
    targetLabel_->setText(QStringLiteral("/20"));
    contentView()->addSubview(doneLabel_);
    contentView()->addSubview(targetLabel_);
    return;
  }
  // The invitation row ends here without a stateLabel_; fillSpecialTask relies on that split and
  // returns early for the same row.
  if (row == 1) {
    addButton(QStringLiteral("立即邀请"), CGRect(C - 100, picture.y(), 80, 20));
    auto note = VLActivityPage::label(CGRect(30, picture.bottom() + 10, C - 60, 15), VLPalette::kSecondaryText,
                                      VLFontScale::kSmallCaption);
    note->setText(QStringLiteral("将Vorla分享给好友,每天最多可以获得500步哦"));
    contentView()->addSubview(note);
    return;
  }
  stateLabel_ = VLActivityPage::label(CGRect(C - 100, name.y(), 80, 15), VLPalette::kTertiaryText,
                                      VLFontScale::kFootnote, NSTextAlignment::Center);
  contentView()->addSubview(stateLabel_);
}

void VLDayAccumulateVorlaTableCell::addButton(const QString& title, const CGRect& frame) {
  button_ = std::make_shared<UIButtonWithIndexPath>(frame);
  // The delegate learns which group was tapped from this index path alone.
  button_->indexPath = indexPath_;
  button_->setTitle(title, UIControlState::Normal);
  button_->setTitleColor(VLPalette::kFitnessOrange, UIControlState::Normal);
  button_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  // Placed in the button's own coordinates: in an 80-point button the arrow runs from 65 to 75.
  auto arrow = std::make_shared<UIImageView>(CGRect(frame.width() - 15, 5, 10, 10));
  arrow->setImage(UIImage::imageNamed(QStringLiteral("右")));
  button_->addSubview(arrow);
  button_->addTarget(
      this,
      [this](UIControl&) {
        // The delegate is held weakly, so the cell does not keep its page alive; once the page is
        // gone a tap does nothing.
        if (auto delegate = delegate_.lock()) delegate->skip(*button_);
      },
      UIControlEvents::TouchUpInside);
  contentView()->addSubview(button_);
}

void VLDayAccumulateVorlaTableCell::setCellData(const VLDayAccumulateVorlaModel* model) {
  // A title row has none of the reward, count or state labels used below.
  if (indexPath_.row() == 0) return;
  const VLDayAccumulateVorlaModel empty;
  // An all-zero model stands in for a missing one, so the code below needs no null checks.
  const VLDayAccumulateVorlaModel& m = model ? *model : empty;
  const qint64 row = indexPath_.row();
  switch (indexPath_.section()) {
    case 0: return fillSpecialTask(m);
    case 1: {
      // Listed in the order of taskNames(1), so row 1 takes the first entry. Rows 2 and 5,
      // collecting and liking, have a target of 10, the others 20. A row above 5 would read past
      // the array.
      const qint64 done[] = {m.readArticleCoin, m.collectArticleCoin, m.articleCommentCoin, m.shareArticleCoin,
                             m.articlePraiseCoin};
      return fillCount(done[row - 1], row == 2 || row == 5 ? QStringLiteral("/10") : QStringLiteral("/20"));
    }
    default: break;
  }
  // Rows 3 and 4 share this target from the server; row 2 has a fixed one.
  const QString top = QStringLiteral("/%1").arg(m.activityTopCoin);
  switch (row) {
    case 1:
      rewardLabel_->setText(QStringLiteral("报名一项都有10步奖励哦!"));
      rewardLabel_->setTextColor(VLPalette::kTaskOrange);
      // Signing up is rewarded each time with no count to reach, so both count labels are hidden.
      doneLabel_->setHidden(true);
      targetLabel_->setHidden(true);
      return;
    case 2:
      rewardLabel_->setText(QStringLiteral("+1步/每公里"));
      // Returns at once, so the colour rule for the server's target at the end does not apply to
      // the fixed 50.
      return fillCount(m.activityGongyipaoCoin, QStringLiteral("/50"));
    case 3:
      rewardLabel_->setText(QStringLiteral("每次打卡加10步"));
      fillCount(m.activityLaunchCardCoin, top);
      break;
    default:
      rewardLabel_->setText(QStringLiteral("每次分享加10步"));
      fillCount(m.activityShareCoin, top);
      break;
  }
  // With activityTopCoin at 0 the row shows "/0" in grey; with 30 it shows "/30" in orange.
  targetLabel_->setTextColor(m.activityTopCoin == 0 ? VLPalette::kTertiaryText : VLPalette::kTaskOrange);
}

void VLDayAccumulateVorlaTableCell::fillSpecialTask(const VLDayAccumulateVorlaModel& model) {
  const qint64 row = indexPath_.row();
  const QString rewards[] = {QStringLiteral("+50步"), QStringLiteral("+10步"), QStringLiteral("+100步")};
  rewardLabel_->setText(rewards[row - 1]);
  rewardLabel_->setTextColor(VLPalette::kTaskOrange);
  if (row == 1) {
    taskImageView_->setImage(UIImage::imageNamed(QStringLiteral("topic hot")));
    return;
  }
  // Row 2, the daily login, reads as done whatever the model holds, even before a reply. Row 3
  // follows completeUserInfo.
  const bool complete = row == 2 || model.completeUserInfo != 0;
  stateLabel_->setText(complete ? QStringLiteral("已完成") : QStringLiteral("未完成"));
  stateLabel_->setTextColor(complete ? VLPalette::kTertiaryText : VLPalette::kTaskYellow);
}

// Sets the target's text but not its colour, which the caller decides where it varies.
void VLDayAccumulateVorlaTableCell::fillCount(qint64 done, const QString& target) {
  doneLabel_->setText(QString::number(done));
  doneLabel_->setTextColor(done != 0 ? VLPalette::kTaskOrange : VLPalette::kLabelText);
  targetLabel_->setText(target);
}
