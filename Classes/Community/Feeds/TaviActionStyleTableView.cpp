/*
 * Builds a bottom action sheet from a plain table view that is its own data source and delegate.
 * The title list drives the layout: its size fixes the row count, the spacer's position and,
 * through the row heights, how far the sheet slides up. setImageNameList fills the lists,
 * showActionSheet puts the background and the sheet into the key window, and a tap comes back
 * through didSelectRowAtIndexPath, which starts hiding the sheet before it reports the choice.
 */
#include "TaviActionStyleTableView.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"
#include "TaviLayerFont.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr double kCornerRadius = 4;
constexpr double kBackgroundAlpha = 0.2;
constexpr double kFontSize = 17;
constexpr double kEntryHeight = 38;
// A 38-point view centred at 20 spans 1 to 39 of its 40-point row.
constexpr double kEntryCentreY = 20;
constexpr double kLineHeight = 2;
constexpr double kGroupWidth = 80;
const CGRect kIconFrame(10, 10, 20, 20);
const CGRect kTitleFrame(40, 0, 40, kEntryHeight);

CGRect keyWindowBounds() {
  auto window = UIWindow::keyWindow();
  return window ? window->bounds() : CGRect();
}

}  // namespace

// The wiring needs a shared pointer to the sheet, which does not exist yet inside the constructor.
// A sheet built directly has no data source, delegate or background tap.
std::shared_ptr<TaviActionStyleTableView> TaviActionStyleTableView::make(const CGRect& frame) {
  auto sheet = std::make_shared<TaviActionStyleTableView>(frame, UITableViewStyle::Plain);
  sheet->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sheet));
  sheet->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sheet));
  // The sheet owns the background and the background its recognizer, so a strong capture here
  // would be a cycle that keeps the sheet alive.
  sheet->bgView_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([weak = std::weak_ptr(sheet)](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->actionSheetViewHidden();
      }));
  return sheet;
}

TaviActionStyleTableView::TaviActionStyleTableView(const CGRect& frame, UITableViewStyle style)
    : UITableView(frame, style) {
  setBackgroundColor(UIColor::clearColor());
  layer().setCornerRadius(kCornerRadius);
  setSeparatorColor(UIColor::clearColor());
  // showActionSheet makes the frame as tall as the content, which leaves nothing to scroll.
  setScrollEnabled(false);
  setScrollsToTop(false);

  bgView_ = std::make_shared<UIView>(keyWindowBounds());
  bgView_->setBackgroundColor(Qt::black);
  bgView_->setAlpha(kBackgroundAlpha);
}

// Three titles give entry rows 0 to 2, the spacer at 3 and cancel at 4: 3 x 40 + 10 + 40 = 170
// points in all.
qint64 TaviActionStyleTableView::numberOfRowsInSection(UITableView&, qint64) { return titles_.size() + 2; }

std::optional<CGFloat> TaviActionStyleTableView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.row() == spacerRow() ? kSpacerHeight : kRowHeight;
}

std::shared_ptr<UITableViewCell> TaviActionStyleTableView::cellForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath) {
  // A fresh cell for each request, so no styling or subview carries over from another row.
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QString());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(Qt::white);
  cell->contentView()->setBackgroundColor(Qt::white);
  cell->layer().setCornerRadius(kCornerRadius);
  cell->contentView()->layer().setCornerRadius(kCornerRadius);
  const qint64 row = indexPath.row();
  if (row == spacerRow() + 1) {
    styleCancel(*cell);
  } else if (row == spacerRow()) {
    styleSpacer(*cell);
  } else {
    // value() gives an empty string past the end of a shorter image list, and the row then has no
    // icon.
    cell->contentView()->addSubview(createCellViewWithTitle(titles_.value(row), imageNames_.value(row)));
  }
  return cell;
}

void TaviActionStyleTableView::styleCancel(UITableViewCell& cell) {
  cell.textLabel()->setText(taviCommunityText(QStringLiteral("cancel"), QStringLiteral("取消")));
  cell.textLabel()->setTextAlignment(NSTextAlignment::Center);
  cell.textLabel()->setFont(taviLayerFont(kFontSize));
  cell.textLabel()->setTextColor(VLPalette::kSecondaryText);
}

// The cell arrives painted white, so both it and its content view need a new colour before the gap
// can show what lies behind the sheet.
void TaviActionStyleTableView::styleSpacer(UITableViewCell& cell) const {
  cell.setBackgroundColor(UIColor::clearColor());
  // A lone entry would merge with the cancel row, so its spacer shows as a grey line.
  cell.contentView()->setBackgroundColor(spacerRow() == 1 ? VLPalette::Community::kHairline : UIColor::clearColor());
}

std::shared_ptr<UIView> TaviActionStyleTableView::createCellViewWithTitle(const QString& title,
                                                                          const QString& imageName) const {
  const double width = bounds().width();
  auto rowView = std::make_shared<UIView>(CGRect(0, 0, width, kEntryHeight));
  rowView->setCenter(CGPoint(width / 2, kEntryCentreY));

  auto group = std::make_shared<UIView>(CGRect(0, 0, kGroupWidth, kEntryHeight));
  group->setBackgroundColor(UIColor::clearColor());
  // In a 320-point row the group spans x 120 to 200, which puts the icon at 130 and the title at
  // 160.
  group->setCenter(CGPoint(rowView->frame().width() / 2, kEntryCentreY));
  rowView->addSubview(group);

  auto icon = std::make_shared<UIImageView>(kIconFrame);
  if (!imageName.isEmpty()) icon->setImage(taviBundleImage(imageName));
  group->addSubview(icon);

  auto label = std::make_shared<UILabel>(kTitleFrame);
  label->setFont(taviLayerFont(kFontSize));
  label->setTextColor(VLPalette::kSecondaryText);
  label->setBackgroundColor(UIColor::clearColor());
  label->setText(title);
  group->addSubview(label);

  // Starts just under the row view's own bounds, so it shows only while that view does not clip.
  auto line = std::make_shared<UIView>(CGRect(0, kEntryHeight, width, kLineHeight));
  line->setBackgroundColor(VLPalette::Community::kHairline);
  rowView->addSubview(line);
  return rowView;
}

void TaviActionStyleTableView::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  actionSheetViewHidden();
  const qint64 row = indexPath.row();
  // Spacer and cancel taps close the sheet too, but leave the recorded title alone and do not
  // reach the block.
  if (row < spacerRow()) {
    selectedTitle_ = titles_.at(row);
    if (didSelectedAtIndexPath_) didSelectedAtIndexPath_(selectedTitle_, indexPath);
  }
  // Stored after the block has run, so the block should read the index path it is given. Cancel
  // and spacer rows are stored as well.
  selectedIndex_ = row;
}

void TaviActionStyleTableView::setImageNameList(const QStringList& imageNames, const QStringList& titles) {
  imageNames_ = imageNames;
  titles_ = titles;
  reloadData();
}

void TaviActionStyleTableView::showActionSheet() {
  auto window = UIWindow::keyWindow();
  if (!window) return;
  // Settles the rows of the last reload, so that contentSize counts the present entries.
  layoutIfNeeded();
  const double contentHeight = contentSize().height();
  removeFromSuperview();
  bgView_->removeFromSuperview();
  bgView_->setHidden(false);
  // The background goes in first, so the sheet lies above it.
  window->addSubview(bgView_);
  window->addSubview(sharedSelf(this));
  // Two entries make 130 points, so in an 800-point window the sheet comes to rest at y 670.
  const CGRect target(frame().x(), window->bounds().height() - contentHeight, frame().width(), contentHeight);
  UIViewAnimation::animateWithDuration(kSlideSeconds, [sheet = weakSelf(this), target] {
    if (auto self = sheet.lock()) self->setFrame(target);
  });
}

void TaviActionStyleTableView::actionSheetViewHidden() {
  const CGRect target(frame().x(), keyWindowBounds().height(), frame().width(), frame().height());
  auto sheet = weakSelf(this);
  UIViewAnimation::animateWithDuration(
      kSlideSeconds,
      [sheet, target] {
        if (auto self = sheet.lock()) {
          self->bgView_->setHidden(true);
          self->setFrame(target);
        }
      },
      [sheet](bool) {
        // The views leave the window only here, since removing them earlier would cut the slide
        // short.
        if (auto self = sheet.lock()) {
          self->removeFromSuperview();
          self->bgView_->removeFromSuperview();
        }
      });
}
