/*
 * Builds and fills a card with a head row and up to three articles. The constructor fixes the
 * layout from the articles it is given: it sizes the card, then stacks the head and the article
 * blocks downwards, each placed from the frame of the one above. setSubjectCellWithModel later
 * puts in texts, pictures and tap handlers and lays out the parts whose width depends on their
 * text. It works on the views that were built and adds none, so a different number of articles or
 * another kind of first article needs a new cell. Taps reach the delegate through a weak pointer
 * and do nothing once it is gone.
 */
#include "VLSubjectViewCell.h"

#include "VLColumnModel.h"
#include "VLSortDetailHeadModel.h"

#include "Foundation/JSON.h"
#include "Other/TaviTools.h"
#include "Other/UIButtonWithIndexPath.h"
#include "Other/UITopLable.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QUrl>

namespace {

// The card keeps this distance on its left and right, which is where the `width - 10` in the
// frames below comes from.
constexpr CGFloat kSubjectCardInset = 5;
constexpr CGFloat kSubjectRowHeight = 85;
// Together with the row height this makes a 4:3 thumbnail: 85 * 4 / 3 = 113.33.
constexpr CGFloat kSubjectThumbWidth = 113.33;

// The width a text needs in the system font of that size, at most `maxWidth`.
CGFloat subjectTextWidth(const QString& text, CGFloat fontSize, CGFloat maxWidth, CGFloat maxHeight) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(fontSize);
  return qMin(maxWidth, VLLabelSizeHeight::sizeWithTitle(text, float(maxWidth), float(maxHeight), attributes).width());
}

std::shared_ptr<UILabel> subjectLabel(CGFloat fontSize, const QColor& colour, NSTextAlignment alignment) {
  auto label = std::make_shared<UILabel>();
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  label->setTextAlignment(alignment);
  return label;
}

}  // namespace

VLSubjectViewCell::VLSubjectViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                     const Articles& withIndexpathArray)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = VLScreenClass::width();
  setBackgroundColor(VLPalette::kSeparator);
  // The height of 336 is provisional, as calculateIndexPathArray sets the real frame a few lines
  // down. It equals cardHeight for three thumbnail rows, 136 + 2 * 100.
  colorView_ = std::make_shared<UIView>(CGRect(kSubjectCardInset, kSubjectCardInset, W - 10, 336));
  colorView_->setBackgroundColor(Qt::white);
  colorView_->layer().setCornerRadius(5);
  colorView_->layer().setBorderWidth(1);
  colorView_->layer().setBorderColor(Qt::white);
  // This test has to agree with the one in cardHeight, or the card's height would not suit the
  // kind of first article built. An empty list must be ruled out before first() is called.
  large_ = !withIndexpathArray.isEmpty() && withIndexpathArray.first()->infoImgType != 0;
  // The card is sized before anything is built in it, because buildHeadRow and the builders after
  // it read its width.
  calculateIndexPathArray(withIndexpathArray);
  builtArticles_ = qMin<qint64>(withIndexpathArray.size(), kShownArticles);
  if (builtArticles_ > 0) {
    // The head comes first, since the first article is placed below its circle.
    buildHeadRow();
    if (large_) {
      buildLargeArticle();
    } else {
      // The circle ends at 12 + 30 = 42, so the first row runs from 49 to 134, inside the 136 that
      // cardHeight gives for one row. The width leaves 12 on both sides of the card.
      articles_[0] =
          buildRow(CGRect(12, thirdImageBackView_->frame().bottom() + 7, W - 10 - 24, kSubjectRowHeight), true);
    }
    for (qint64 k = 1; k < builtArticles_; ++k) {
      // After a first thumbnail row that ends at 134, the separator lies at 139 and the next row
      // runs from 144 to 229. The third row then ends at 324, within the 336 for three.
      const CGFloat above = articles_[size_t(k - 1)].block->frame().bottom();
      addSeparator(above + 5);
      articles_[size_t(k)] = buildRow(CGRect(12, above + 10, W - 10 - 24, kSubjectRowHeight), false);
    }
  }
  const CGRect card = colorView_->frame();
  setFrame(builtArticles_ > 0 ? CGRect(0, 0, W, card.bottom() + 10 + 5) : CGRectZero);
  contentView()->setFrame(frame());
  contentView()->addSubview(colorView_);
}

CGFloat VLSubjectViewCell::cardHeight(const Articles& articles) {
  const qint64 n = qMin<qint64>(articles.size(), kShownArticles);
  if (n == 0) return 0;
  if (articles.first()->infoImgType == 0) return 136 + (n - 1) * 100;
  // The factors are evaluated from left to right in floating point; written as (5 / 12) the ratio
  // would be integer division and give 0. On a screen 375 wide this is 351 * 5 / 12 = 146.25.
  const CGFloat big = (VLScreenClass::width() - 24) * 5 / 12;
  // One entry per possible article count, so a larger kShownArticles needs more entries here. The
  // early return for 0 and the cap above keep n - 1 between 0 and 2. With a big picture of 146.25
  // the heights are 190.25, 285.25 and 390.25.
  static constexpr CGFloat kBelowBig[] = {44, 139, 244};
  return big + kBelowBig[n - 1];
}

void VLSubjectViewCell::calculateIndexPathArray(const Articles& articles) {
  const CGFloat h = cardHeight(articles);
  // Without articles the card shrinks to an empty rectangle instead of leaving a white strip.
  colorView_->setFrame(h > 0 ? CGRect(kSubjectCardInset, kSubjectCardInset, VLScreenClass::width() - 10, h) : CGRectZero);
}

void VLSubjectViewCell::buildHeadRow() {
  const CGFloat cardWidth = colorView_->frame().width();
  thirdImageBackView_ = std::make_shared<UIImageView>(CGRect(12, 12, 30, 30));
  // Half the side of 30, which turns the square into a circle.
  thirdImageBackView_->layer().setCornerRadius(15);
  // The 15-point icon is centred in the circle: (30 - 15) / 2 = 7.5.
  thirdImageView_ = std::make_shared<UIImageView>(CGRect(7.5, 7.5, 15, 15));
  thirdImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  thirdImageBackView_->addSubview(thirdImageView_);
  const CGRect circle = thirdImageBackView_->frame();
  // The width of 65 is the most the name may take; fillHead narrows the button to the text. The
  // line and the second-level label after it get their frames there too, as they follow the name's
  // end.
  thirdNameButton_ = std::make_shared<UIButtonWithIndexPath>(CGRect(circle.right() + 7, circle.top() + 5, 65, 20));
  thirdNameButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  thirdNameButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  thirdNameButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
  betweenSecondAndThirdView_ = std::make_shared<UIView>();
  secondNameLabel_ = subjectLabel(VLFontScale::kFootnote, VLPalette::kTertiaryText, NSTextAlignment::Left);
  // The button starts 100 before the card's right edge and is 90 wide, which leaves a margin of
  // 10.
  topButton_ = std::make_shared<UIButtonWithIndexPath>(CGRect(cardWidth - 100, circle.top() + 5, 90, 20));
  topButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  topButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  topButtonImageView_ = std::make_shared<UIImageView>(CGRect(75, 0, 10, 20));
  topButtonImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  topButton_->addSubview(topButtonImageView_);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           thirdImageBackView_, thirdNameButton_, betweenSecondAndThirdView_, secondNameLabel_, topButton_})
    colorView_->addSubview(view);
}

void VLSubjectViewCell::buildLargeArticle() {
  const CGRect circle = thirdImageBackView_->frame();
  const CGFloat width = colorView_->frame().width() - 2 * circle.left();
  auto& first = articles_[0];
  first.picture = std::make_shared<UIImageView>(CGRect(circle.left(), circle.bottom() + 7, width, width * 5 / 12));
  first.picture->setBackgroundColor(VLPalette::kPictureBackdrop);
  first.picture->setContentMode(UIViewContentMode::ScaleAspectFill);
  first.picture->setClipsToBounds(true);
  // The picture is its own block here, so the tap, the tag and the frame that fillArticle takes
  // from the block all apply to the picture. In a row the block is a plain view around the parts.
  first.block = first.picture;
  first.shadow = std::make_shared<UIImageView>(CGRect(0, 0, width, width * 5 / 12));
  first.title = subjectLabel(VLFontScale::kLargeTitle, Qt::white, NSTextAlignment::Left);
  // The title ends 30 above the picture's lower edge. fillArticle puts the date and the count 22
  // above that edge, so they fit below the title.
  first.title->setFrame(CGRect(10, width * 5 / 12 - 80, width - 20, 50));
  first.title->setNumberOfLines(2);
  first.time = subjectLabel(VLFontScale::kFine, Qt::white, NSTextAlignment::Right);
  first.readNumber = subjectLabel(VLFontScale::kFine, Qt::white, NSTextAlignment::Left);
  first.readIcon = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("浏览量.png")));
  // The shadow is added first and so lies beneath the texts, which have to stay readable on it.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{first.shadow, first.title, first.time,
                                                                         first.readNumber, first.readIcon})
    first.picture->addSubview(view);
  colorView_->addSubview(first.picture);
}

VLSubjectViewCell::ArticleViews VLSubjectViewCell::buildRow(const CGRect& frame, bool first) {
  ArticleViews row;
  // `frame` is in the card's coordinates, while the parts below are placed from the block's own
  // corner.
  row.block = std::make_shared<UIView>(frame);
  row.picture = std::make_shared<UIImageView>(CGRect(0, 0, kSubjectThumbWidth, kSubjectRowHeight));
  row.picture->setContentMode(UIViewContentMode::ScaleAspectFill);
  row.picture->setClipsToBounds(true);
  auto title =
      std::make_shared<UITopLable>(CGRect(kSubjectThumbWidth + 7, 0, frame.width() - 7 - kSubjectThumbWidth, 82));
  title->setNumberOfLines(2);
  title->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  title->setTextColor(VLPalette::kText);
  row.title = title;
  // The first row's date and count turn grey once filled; later rows are grey from the start.
  row.time =
      subjectLabel(VLFontScale::kFine, first ? QColor(Qt::black) : VLPalette::kDetailText, NSTextAlignment::Right);
  row.readNumber =
      subjectLabel(VLFontScale::kFine, first ? QColor(Qt::black) : VLPalette::kDetailText, NSTextAlignment::Left);
  row.readIcon = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("浏览量.png")));
  for (const auto& view :
       std::initializer_list<std::shared_ptr<UIView>>{row.picture, row.title, row.time, row.readNumber, row.readIcon})
    row.block->addSubview(view);
  colorView_->addSubview(row.block);
  return row;
}

void VLSubjectViewCell::addSeparator(CGFloat top) {
  // The line keeps 14 from both card edges, hence the 28 taken off the width.
  auto separator = std::make_shared<UIView>(CGRect(14, top, colorView_->frame().width() - 28, 1));
  separator->setBackgroundColor(VLPalette::kDarkSeparator);
  colorView_->addSubview(separator);
}

std::shared_ptr<UIView> VLSubjectViewCell::articleView(qint64 k) const {
  // The slots past builtArticles_ hold null views, so the check is against the number built and
  // not the size of the array.
  return k >= 0 && k < builtArticles_ ? articles_[size_t(k)].block : nullptr;
}

std::shared_ptr<UIImageView> VLSubjectViewCell::headImageView() const {
  return builtArticles_ > 0 ? articles_[0].picture : nullptr;
}

void VLSubjectViewCell::setSubjectCellWithModel(const Articles& articles, const NSIndexPath& withIndexPath) {
  // The articles are stored before the early return, so that viewTapDo looks up a tap in the
  // current list.
  viewArray_ = articles;
  if (articles.isEmpty() || builtArticles_ == 0) return;
  fillHead(*articles.first(), withIndexPath);
  fillPinButton(withIndexPath);
  // The smaller count wins: a card built for two articles and given three fills two, and one built
  // for three and given two leaves its third row as it was.
  for (qint64 k = 0; k < qMin<qint64>(articles.size(), builtArticles_); ++k) fillArticle(k, *articles.at(k));
}

void VLSubjectViewCell::fillHead(const VLColumnModel& first, const NSIndexPath& indexPath) {
  // The icon is looked up under the category's name, so a category shows one only if an image of
  // exactly that name exists.
  thirdImageView_->setImage(UIImage::imageNamed(first.thirdTypeName));
  const CGRect circle = thirdImageBackView_->frame();
  const CGFloat nameWidth = subjectTextWidth(first.thirdTypeName, VLFontScale::kCallout, 65, 20);
  thirdNameButton_->setFrame(CGRect(circle.right() + 7, circle.top() + 5, nameWidth, 20));
  thirdNameButton_->setTitle(first.thirdTypeName, UIControlState::Normal);
  thirdNameButton_->indexPath = indexPath;
  // Handlers from an earlier fill are removed first, or one tap would call the delegate several
  // times after a refill.
  thirdNameButton_->removeTarget(this);
  thirdNameButton_->addTarget(
      this,
      [this](UIControl&) {
        if (auto delegate = delegate_.lock()) delegate->touchTypeThree(*thirdNameButton_);
      },
      UIControlEvents::TouchUpInside);
  const CGRect name = thirdNameButton_->frame();
  // The frames follow one another to the right. A name 42 wide runs from 49 to 91, the line stands
  // at 94 and the second-level name starts at 98.
  betweenSecondAndThirdView_->setFrame(CGRect(name.right() + 3, name.top(), 1, name.height()));
  betweenSecondAndThirdView_->setBackgroundColor(VLPalette::kGreyLine);
  secondNameLabel_->setFrame(CGRect(betweenSecondAndThirdView_->frame().right() + 3, name.top(), 80, 20));
  const auto second = VLSortDetailHeadModel::getTwoSortModel(first.secondType);
  // The second-level entry may not be found; the label is then left empty and the card is still
  // filled.
  secondNameLabel_->setText(second ? second->name : QString());
  thirdImageBackView_->setBackgroundColor(TaviTools::colorWithHexString(second ? second->typeTwoColorStr : QString()));
}

void VLSubjectViewCell::fillPinButton(const NSIndexPath& indexPath) {
  // The owner must have set this flag before the fill, because title, icon, card colour and tap
  // action are all chosen from it here.
  const bool pinned = topButton_->whetherTotTop;
  topButton_->indexPath = indexPath;
  topButton_->setTitle(pinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶"), UIControlState::Normal);
  topButton_->setTitleEdgeInsets(pinned ? UIEdgeInsets{0, 20, 0, 20} : UIEdgeInsets{0, 30, 0, 0});
  topButtonImageView_->setImage(UIImage::imageNamed(pinned ? QStringLiteral("置顶后") : QStringLiteral("置顶")));
  colorView_->setBackgroundColor(pinned ? VLPalette::kPinnedRow : QColor(Qt::white));
  topButton_->removeTarget(this);
  topButton_->addTarget(
      this,
      [this, pinned](UIControl&) {
        auto delegate = delegate_.lock();
        if (!delegate) return;
        if (pinned) {
          delegate->touchCancelToTopButton(topButton_->indexPath);
        } else {
          delegate->touchToTopButton(topButton_->indexPath);
        }
      },
      UIControlEvents::TouchUpInside);
}

void VLSubjectViewCell::fillArticle(qint64 k, const VLColumnModel& article) {
  auto& views = articles_[size_t(k)];
  views.title->setText(article.pageTitle);
  auto text = VLLabelSizeHeight::lineSpacing(article.pageTitle, 5);
  views.title->setAttributedText(text);
  views.title->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  const bool bigPicture = k == 0 && large_;
  views.picture->setImageWithURL(
      QUrl(article.imageSrc),
      UIImage::imageNamed(bigPicture ? QStringLiteral("载入中大图") : QStringLiteral("载入中小图")));
  // Only the large article has a shadow view; in rows the pointer is null, so the bigPicture test
  // must come first. Without a picture the shadow is not set.
  if (bigPicture && views.picture->image()) views.shadow->setImage(UIImage::imageNamed(QStringLiteral("16比9阴影")));
  // Applies to a first thumbnail row. A large first article keeps the white text it needs on its
  // picture.
  if (k == 0 && !large_) {
    views.time->setTextColor(VLPalette::kDetailText);
    views.readNumber->setTextColor(VLPalette::kDetailText);
  }
  const CGRect block = views.block->frame();
  const CGFloat pictureHeight = views.picture->frame().height();
  const CGFloat dateWidth = subjectTextWidth(article.pageDate, VLFontScale::kFine, 50, 13);
  // The bottom line is laid out from right to left, since the widths depend on the texts. In a row
  // 341 wide, a date of width 50 starts at 341 - 50 - 20 = 271, at height 85 - 22 = 63. A count of
  // width 20 then starts at 271 - 20 - 15 = 236, and the icon at 213.
  views.time->setFrame(CGRect(block.width() - dateWidth - 20, pictureHeight - 22, dateWidth, 13));
  views.time->setText(article.pageDate);
  const QString reads = QString::number(VLServerNumber::count(article.readNumber));
  const CGFloat readWidth = subjectTextWidth(reads, VLFontScale::kFine, 80, 13);
  const CGRect date = views.time->frame();
  views.readNumber->setFrame(CGRect(date.left() - readWidth - 15, date.top(), readWidth, 13));
  views.readNumber->setText(reads);
  const CGRect count = views.readNumber->frame();
  views.readIcon->setFrame(CGRect(count.left() - 23, count.top() + 2, 20, 10));
  // One recogniser per block: a refill finds it in place.
  if (views.block->gestureRecognizers().empty()) {
    // The handler captures k and not the article. A block keeps its index for the life of the
    // cell, so the same recogniser opens the right article after a refill.
    views.block->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this, k](UIGestureRecognizer&) { viewTapDo(k); }));
  }
  views.block->setTag(k);
  // Needed above all for the large article, whose block is an image view: in UIKit those ignore
  // touches by default.
  views.block->setUserInteractionEnabled(true);
}

void VLSubjectViewCell::viewTapDo(qint64 tag) {
  // The list can be shorter than the number of blocks after a refill, so a tap on a leftover block
  // ends here.
  if (tag < 0 || tag >= viewArray_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->viewTapActionWithColumnModel(viewArray_.at(tag));
}
