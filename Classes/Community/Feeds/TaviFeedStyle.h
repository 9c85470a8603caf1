#pragma once
// The row layout of one post for one table width and one kind of list, computed once so that a cell only places
// its views: the rich-text layouts of the post's text and of the forwarded-post box, the pictures and the height
// of their grid, the location, counts, date text and the row's height. A deleted post becomes a row whose box reads
// "该内容已被删除"; a forward of a deleted post reads "@author：该内容已被删除". The texts and pictures shown are
// this layout's own values: the kit's records stay as the service sent them. Texts longer than 300 characters are
// cut in lists (never inside a surrogate pair). Main thread only.

#include "TaviMutiStyleTextView.h"

#include "Kits/CommunityFeed.h"

#include <memory>
#include <optional>

class TaviFeedStyle {
public:
  // The kinds of list that set feedType.
  static constexpr int kFeedTypeList = 0;
  static constexpr int kFeedTypeDetail = 1;
  static constexpr int kFeedTypeFavourites = 2;
  static constexpr int kFeedTypeNearby = 3;
  static constexpr int kFeedTypeUserCentre = 5;
  static constexpr int kFeedTypeTopic = 6;
  static constexpr int kCutLength = 300;
  static constexpr double kLineSpace = 3;
  // The author's name beside the 35-point portrait; in the detail the text runs from the portrait's left edge, so
  // the name's row is as tall as the portrait and the text starts below it.
  static constexpr double kNameHeight = 20;
  static constexpr double kDetailNameHeight = 35;

  TaviFeedStyle() = default;
  TaviFeedStyle(const TaviFeedStyle&) = delete;
  TaviFeedStyle& operator=(const TaviFeedStyle&) = delete;

  static std::shared_ptr<TaviFeedStyle> feedStyleWithFeed(const CommunityFeedRef& feed, float viewWidth, int feedType);
  // Computes everything from the post for the widths already set.
  void resetWithFeed(const CommunityFeedRef& feed);

  // "FZLanTingHei-L-GBK-M" 15 where installed, else the system font of 15.
  static UIFont textFont();
  // "该内容已被删除", or the string table's text for "Delete Content".
  static QString deletionText();
  // The first 300 UTF-16 units of a text of more than 300 characters, one fewer where a pair would be split.
  static QString cutText(const QString& text);
  // "#name#" for each of the post's topics, then "@name" for each user it mentions.
  static QStringList checkWordsOf(const CommunityFeed& feed);
  // A forwarded post that the kit still holds and that is not deleted.
  static bool isLiveOrigin(const CommunityFeedRef& origin);

  std::shared_ptr<TaviMutiStyleTextView> feedStyleView() const { return feedStyleView_; }
  std::shared_ptr<TaviMutiStyleTextView> originFeedStyleView() const { return originFeedStyleView_; }
  float totalHeight() const { return totalHeight_; }
  qint32 commentsCount() const { return commentsCount_; }
  qint32 likeCount() const { return likeCount_; }
  qint32 forwordCount() const { return forwordCount_; }
  CommunityFeedRef feed() const { return feed_; }
  // The post in the box: the origin post, or the post itself when it is deleted.
  CommunityFeedRef originFeed() const { return originFeed_; }
  double subViewDeltalWidth() const { return subViewDeltalWidth_; }
  double subViewOriginX() const { return subViewOriginX_; }
  double nameLabelHeight() const { return feedType_ == kFeedTypeDetail ? kDetailNameHeight : kNameHeight; }
  double subViewWidth() const { return subViewWidth_; }
  double imagesViewHeight() const { return imagesViewHeight_; }
  double locationBgViewHeight() const { return locationBgViewHeight_; }
  double nameLabelWidth() const { return nameLabelWidth_; }
  double imageGridViewOriginX() const { return imageGridViewOriginX_; }
  const QList<CommunityImage>& imageModels() const { return imageModels_; }
  QString dateString() const { return dateString_; }
  const std::optional<CommunityLocation>& locationModel() const { return locationModel_; }
  bool isShowTopIamge() const { return isShowTopIamge_; }
  int feedType() const { return feedType_; }
  // The box's own text as this layout shows it (empty without a box).
  QString originText() const { return originText_; }

private:
  void setWidths(float viewWidth);
  // The running height after the post's own text.
  double layOutOwnText(const CommunityFeed& feed);
  // The running height the box adds.
  double layOutBox(const CommunityFeed& feed, const CommunityFeed& box);
  void chooseImages(const CommunityFeed& feed);
  std::shared_ptr<TaviMutiStyleTextView> layOut(const QString& text, double width, const QStringList& checkWords) const;

  std::shared_ptr<TaviMutiStyleTextView> feedStyleView_;
  std::shared_ptr<TaviMutiStyleTextView> originFeedStyleView_;
  float totalHeight_ = 0;
  qint32 commentsCount_ = 0;
  qint32 likeCount_ = 0;
  qint32 forwordCount_ = 0;
  CommunityFeedRef feed_;
  CommunityFeedRef originFeed_;
  double subViewDeltalWidth_ = 0;
  double subViewOriginX_ = 0;
  double subViewWidth_ = 0;
  double imagesViewHeight_ = 0;
  double locationBgViewHeight_ = 0;
  double nameLabelWidth_ = 0;
  double imageGridViewOriginX_ = 0;
  QList<CommunityImage> imageModels_;
  QString dateString_;
  std::optional<CommunityLocation> locationModel_;
  bool isShowTopIamge_ = false;
  int feedType_ = 0;
  QString originText_;
};
