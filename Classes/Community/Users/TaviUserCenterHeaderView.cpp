/*
 * Builds the header of a user's page at a fixed height for a given width: portrait, name and focus
 * button centred at the top, a row with two entries below them, and a menu of three tabs along the
 * bottom edge. Everything is placed once in the constructor from the constants and the width, with
 * no layout pass here for a later change of width. Captions and counts are labels lying under or
 * beside buttons that take the taps, so the order in which views are added matters.
 */
#include "TaviUserCenterHeaderView.h"

#include "TaviPeopleStyle.h"

#include "Community/Feeds/TaviImageView.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"

namespace {

constexpr double kHeaderPortraitSide = 70;
constexpr double kHeaderPortraitTop = 14;
constexpr double kFocusWidth = 80;
constexpr double kFocusHeight = 26;
constexpr double kFocusTop = 120;
constexpr double kEntriesTop = 152;
constexpr double kEntriesHeight = 34;
const char16_t* const kTabCaptions[] = {u"帖子", u"关注", u"粉丝"};

std::shared_ptr<UILabel> centredLabel(const CGRect& frame, const QString& text) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(TaviPeopleStyle::font(VLFontScale::kBody));
  label->setTextColor(VLPalette::kSecondaryText);
  return label;
}

}  // namespace

TaviUserCenterHeaderView::TaviUserCenterHeaderView(double width)
    : UIView(CGRect(0, 0, width, kHeight)),
      profileImageView_(TaviImageView::imageViewWithFrame(
          {width / 2 - kHeaderPortraitSide / 2, kHeaderPortraitTop, kHeaderPortraitSide, kHeaderPortraitSide})) {
  setBackgroundColor(Qt::white);
  addSubview(profileImageView_);
  userName_->setFrame({width / 2 - kNameDefaultWidth / 2, kNameTop, kNameDefaultWidth, kNameHeight});
  userName_->setTextAlignment(NSTextAlignment::Center);
  addSubview(userName_);
  // Only the vertical place is settled here, 4 points below the top of the name; the view starts
  // hidden at x 0.
  genderView_->setFrame({0, kNameTop + 4, kGenderSide, kGenderSide});
  genderView_->setHidden(true);
  addSubview(genderView_);
  focus_->setFrame({width / 2 - kFocusWidth / 2, kFocusTop, kFocusWidth, kFocusHeight});
  focus_->layer().setCornerRadius(4);
  addSubview(focus_);
  buildEntries(width);
  buildMenu(width);
}

void TaviUserCenterHeaderView::buildEntries(double width) {
  topLine_->setFrame({0, kEntriesTop, width, 0.5});
  bottomLine_->setFrame({0, kEntriesTop + kEntriesHeight, width, 0.5});
  albumLabel_ = centredLabel({0, kEntriesTop, width / 2, kEntriesHeight}, QStringLiteral("相册"));
  topicLabel_ = centredLabel({width / 2, kEntriesTop, width / 2, kEntriesHeight}, QStringLiteral("关注话题"));
  albumButton_->setFrame(albumLabel_->frame());
  topicButton_->setFrame(topicLabel_->frame());
  // Later subviews lie on top, so the buttons come after the labels whose frames they share and
  // receive the taps. The casts give the list's elements one common type.
  for (const auto& view : {std::static_pointer_cast<UIView>(topLine_), std::static_pointer_cast<UIView>(bottomLine_),
                           std::static_pointer_cast<UIView>(albumLabel_), std::static_pointer_cast<UIView>(topicLabel_),
                           std::static_pointer_cast<UIView>(albumButton_),
                           std::static_pointer_cast<UIView>(topicButton_)})
    addSubview(view);
}

void TaviUserCenterHeaderView::buildMenu(double width) {
  menuView_->setFrame({0, kHeight - kMenuHeight, width, kMenuHeight});
  menuView_->setBackgroundColor(Qt::white);
  addSubview(menuView_);
  // Three equal columns: at a width of 300 the tabs start at 0, 100 and 200.
  const double tabWidth = width / 3;
  for (int type = 0; type < 3; ++type) {
    auto count = centredLabel({type * tabWidth, 6, tabWidth, 18}, QStringLiteral("0"));
    auto tab = UIButton::buttonWithType(UIButtonType::Custom);
    tab->setFrame({type * tabWidth, 0, tabWidth, kMenuHeight});
    tab->setTitle(QString::fromUtf16(kTabCaptions[type]), UIControlState::Normal);
    // The count takes the band from 6 to 24 in the tab; the top inset of 22 pushes the caption
    // down, clear of the number.
    tab->setTitleEdgeInsets({22, 0, 0, 0});
    // The count goes in first so that the tab button covers it and a tap on the number still hits
    // the tab.
    menuView_->addSubview(count);
    menuView_->addSubview(tab);
    // Both lists are filled in caption order, so one index finds a tab and its count: 0 for 帖子, 1
    // for 关注, 2 for 粉丝.
    numbers_.append(count);
    tabs_.append(tab);
  }
}
