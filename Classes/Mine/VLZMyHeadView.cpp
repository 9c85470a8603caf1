/*
 * Builds a section header from a title label and a bottom line. The constructor does all the work:
 * it looks up the title by section number and places both views from the given frame and the
 * screen size.
 */
#include "VLZMyHeadView.h"

#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Other/VLFontScale.h"

namespace {


}  // namespace

QString VLZMyHeadView::titleForSection(qint64 section) {
  static const QStringList titles{QString(), QStringLiteral("资讯"), QStringLiteral("积累"), QStringLiteral("我的")};
  return titles.value(section);
}

VLZMyHeadView::VLZMyHeadView(const CGRect& frame, qint64 section) : UIView(frame) {
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // The indent is 48 points on a screen 736 high and scales with the height, giving 43.5 at 667.
  // VLZMyTableViewCell places its row icons by the same formula, so titles and icons line up.
  const CGFloat x = H * 48 / 736;
  titleLabel_ = std::make_shared<UILabel>(CGRect(x, 0, W - x, frame.height()));
  titleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  titleLabel_->setTextColor(VLPalette::kProfileText);
  titleLabel_->setText(titleForSection(section));
  addSubview(titleLabel_);
  auto line = std::make_shared<UIView>(CGRect(0, frame.height() - 1, W, 1));
  line->setBackgroundColor(VLPalette::kRowLine);
  addSubview(line);
}
