#pragma once
// A row of the post editor's topic list: the topic's word ("#name#") in blue above its description, or
// "该话题没有描述" for a topic without one. A row without a topic shows nothing.

#include "Community/Feeds/TaviTableViewCell.h"

#include "Kits/CommunityTopic.h"

class UILabel;

class TaviEditTopicsTableViewCell : public TaviTableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("EditTopicsCell");
  static constexpr double kRowHeight = 45;

  explicit TaviEditTopicsTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  void setWithTopic(const CommunityTopicRef& topic);
  CommunityTopicRef topic() const { return topic_; }
  QString nameText() const;
  QString descriptionText() const;

  // UIView:
  QString className() const override { return QStringLiteral("TaviEditTopicsTableViewCell"); }
  void layoutSubviews() override;

private:
  std::shared_ptr<UILabel> labelName_;
  std::shared_ptr<UILabel> labelDesc_;
  CommunityTopicRef topic_;
};
