#include "TaviFilterTopicsViewCell.h"

#include "Foundation/Bundle.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/ImageContext.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIScreen.h"

#include <QPainterPath>

namespace {

constexpr double kSideInset = 20;
constexpr double kNameGap = 15;
constexpr double kNameMaxHeight = 40;
constexpr double kDescriptionGap = 5;
constexpr double kDescriptionMaxHeight = 80;
constexpr double kBottomInset = 10;
constexpr double kNameFontSize = 16;
constexpr double kDescriptionFontSize = 14;

double measuredHeight(const QString& text, double fontSize, double width, double maxHeight) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(fontSize);
  return VLLabelSizeHeight::sizeWithTitle(text, width, maxHeight, attributes).height();
}

QString descriptionText(const CommunityTopic& topic) {
  if (!topic.descriptor.isEmpty()) return topic.descriptor;
  return NSLocalizedStringWithDefaultValue(QStringLiteral("Topic_No_Desc"), QStringLiteral("TvCommunityStrings"),
                                           QStringLiteral("该话题没有描述"));
}

// The "origin" picture of the last entry, null without entries.
QString pictureURL(const CommunityTopic& topic) {
  return topic.imageList.isEmpty() ? QString() : topic.imageList.last().original;
}

// The picture fills the row's width at 16:9.
double pictureHeight(double width) { return width * 9 / 16; }

struct TextHeights {
  double name = 0;
  double description = 0;
};

TextHeights textHeights(const CommunityTopic& topic, double textWidth) {
  return {measuredHeight(topic.name, kNameFontSize, textWidth, kNameMaxHeight),
          measuredHeight(descriptionText(topic), kDescriptionFontSize, textWidth, kDescriptionMaxHeight)};
}

std::shared_ptr<UILabel> countLabel(const QColor& colour) {
  auto label = std::make_shared<UILabel>();
  label->setFont(UIFont::systemFontOfSize(kNameFontSize));
  label->setTextColor(colour);
  return label;
}

}  // namespace

TaviFilterTopicsViewCell::TaviFilterTopicsViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const double width = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, width, 80));
  contentView()->setFrame(frame());
  backgroundImageView_ = std::make_shared<TaviImageView>(CGRect(0, 0, width, pictureHeight(width)));
  backgroundImageView_->setContentMode(UIViewContentMode::ScaleToFill);
  contentView()->addSubview(backgroundImageView_);

  const double pictureBottom = backgroundImageView_->frame().bottom();
  labelName_->setFrame(CGRect(kSideInset, pictureBottom + kNameGap, width - 2 * kSideInset, kNameMaxHeight));
  labelName_->setNumberOfLines(1);
  labelName_->setTextColor(VLPalette::kText);
  labelName_->setFont(UIFont::systemFontOfSize(kNameFontSize));
  labelName_->setTextAlignment(NSTextAlignment::Center);
  labelName_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  // The labels lie below the picture's bounds; the picture does not clip them.
  backgroundImageView_->addSubview(labelName_);

  labelDesc_->setFrame(
      CGRect(kSideInset, labelName_->frame().bottom() + 10, labelName_->frame().width(), kDescriptionMaxHeight));
  labelDesc_->setFont(UIFont::systemFontOfSize(kDescriptionFontSize));
  labelDesc_->setTextColor(VLPalette::kTertiaryText);
  labelDesc_->setNumberOfLines(3);
  labelDesc_->setTextAlignment(NSTextAlignment::Left);
  labelDesc_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  backgroundImageView_->addSubview(labelDesc_);

  buildCountViews();
  setRowHeight(pictureBottom);
}

void TaviFilterTopicsViewCell::buildCountViews() {
  feedCountImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("正文评论")));
  thumbUpImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("点赞")));
  feedCountLabel_ = countLabel(VLPalette::kSecondaryText);
  thumbUpCountLabel_ = countLabel(VLPalette::kSecondaryText);
  placeCountViews(labelName_->frame().bottom() + 17);
}

void TaviFilterTopicsViewCell::placeCountViews(double top) {
  const double middle = UIScreen::mainScreen().bounds().width() / 2;
  feedCountImageView_->setFrame(CGRect(middle - 60, top, 20, 20));
  feedCountLabel_->setFrame(CGRect(feedCountImageView_->frame().right() + 5, top, 30, 20));
  thumbUpImageView_->setFrame(CGRect(middle + 5, top, 20, 20));
  thumbUpCountLabel_->setFrame(CGRect(thumbUpImageView_->frame().right() + 5, top, 30, 20));
}

void TaviFilterTopicsViewCell::setRowHeight(double height) {
  setFrame(CGRect(frame().x(), frame().y(), frame().width(), height));
  contentView()->setFrame(frame());
}

void TaviFilterTopicsViewCell::setWithTopic(const CommunityTopicRef& topic) {
  if (!topic) return;
  topic_ = topic;
  const double textWidth = pictureWidth() - 2 * kSideInset;
  const double pictureBottom = backgroundImageView_->frame().bottom();

  const TextHeights heights = textHeights(*topic, textWidth);
  labelName_->setText(topic->name);
  labelName_->setFrame(CGRect(kSideInset, pictureBottom + kNameGap, textWidth, heights.name));
  labelDesc_->setText(descriptionText(*topic));
  labelDesc_->setFrame(
      CGRect(kSideInset, labelName_->frame().bottom() + kDescriptionGap, textWidth, heights.description));

  backgroundImageView_->setImageURL(pictureURL(*topic), UIImage::imageNamed(QStringLiteral("载入中大图")));
  placeCountViews(labelName_->frame().bottom() + 17);
  feedCountLabel_->setText(QString::number(topic->feedCount));
  setRowHeight(labelDesc_->frame().bottom() + kBottomInset);
}

double TaviFilterTopicsViewCell::rowHeight(const CommunityTopic& topic) {
  const double width = UIScreen::mainScreen().bounds().width();
  const TextHeights heights = textHeights(topic, width - 2 * kSideInset);
  return pictureHeight(width) + kNameGap + heights.name + kDescriptionGap + heights.description + kBottomInset;
}

std::shared_ptr<UIImage> TaviFilterTopicsViewCell::setTraingleOnImage(const std::shared_ptr<UIImage>& image) {
  if (!image) return nullptr;
  const CGSize size = image->size();
  ImageContext context(size);
  image->drawAtPoint(context.painter(), CGPoint(0, 0));
  QPainterPath triangle;
  triangle.moveTo(0.45 * size.width(), size.height());
  triangle.lineTo(0.5 * size.width(), 0.9 * size.height());
  triangle.lineTo(0.55 * size.width(), size.height());
  triangle.closeSubpath();
  context.painter().setPen(Qt::white);
  context.painter().setBrush(Qt::white);
  context.painter().drawPath(triangle);
  return context.image();
}
