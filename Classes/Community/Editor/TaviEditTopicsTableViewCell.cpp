/*
 * Fills and lays out a two-line topic row. The table hands a topic to setWithTopic, which sets
 * both labels, and layoutSubviews fits them to the current content width. The topic is kept with
 * the row, while the text getters read back what the labels show.
 */
#include "TaviEditTopicsTableViewCell.h"

#include "TaviEditorFont.h"

#include "Community/Feeds/TaviCommunityText.h"

#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

namespace {
constexpr double kTopicRowInset = 15;
constexpr double kTopicNameFontSize = 15.5;
constexpr double kTopicDescriptionFontSize = 14;
}  // namespace

TaviEditTopicsTableViewCell::TaviEditTopicsTableViewCell(const QString& reuseIdentifier)
    : TaviTableViewCell(UITableViewCellStyle::Default, reuseIdentifier),
      labelName_(std::make_shared<UILabel>()),
      labelDesc_(std::make_shared<UILabel>()) {
  labelName_->setFont(taviEditorFont(kTopicNameFontSize));
  labelName_->setTextColor(VLPalette::Community::kLink);
  labelDesc_->setFont(taviEditorFont(kTopicDescriptionFontSize));
  labelDesc_->setTextColor(VLPalette::kMutedText);
  contentView()->addSubview(labelName_);
  contentView()->addSubview(labelDesc_);
}

void TaviEditTopicsTableViewCell::setWithTopic(const CommunityTopicRef& topic) {
  topic_ = topic;
  // Both labels are cleared because a reused row would otherwise go on showing its former topic.
  if (!topic) {
    labelName_->setText(QString());
    labelDesc_->setText(QString());
    return;
  }
  labelName_->setText(QStringLiteral("#%1#").arg(topic->name));
  labelDesc_->setText(topic->descriptor.isEmpty()
                          ? taviCommunityText(QStringLiteral("Topic_No_Desc"), QStringLiteral("该话题没有描述"))
                          : topic->descriptor);
}

QString TaviEditTopicsTableViewCell::nameText() const { return labelName_->text(); }

QString TaviEditTopicsTableViewCell::descriptionText() const { return labelDesc_->text(); }

void TaviEditTopicsTableViewCell::layoutSubviews() {
  TaviTableViewCell::layoutSubviews();
  // The inset is taken from both sides, so a width of 320 leaves 290. The labels cover 3 to 23 and
  // 23 to 41, inside the row height of 45.
  const double width = contentView()->bounds().width() - 2 * kTopicRowInset;
  labelName_->setFrame(CGRect(kTopicRowInset, 3, width, 20));
  labelDesc_->setFrame(CGRect(kTopicRowInset, 23, width, 18));
}
