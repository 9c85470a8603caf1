/*
 * Turns a post into the quote shown with a notice. layOut gathers the text and the check words of
 * one post and hands them to the text view's layout; a missing post gives neither, and a deleted
 * one gives the deletion text with no check words.
 */
#include "TaviNoticeQuote.h"

#include "TaviFeedStyle.h"

#include "Kits/CommunityUser.h"
#include "Other/VLFontScale.h"

UIFont TaviNoticeQuote::font(double size) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), size)
      .value_or(UIFont::systemFontOfSize(size));
}

QString TaviNoticeQuote::textOf(const CommunityFeedRef& feed) {
  if (!feed) return {};
  if (feed->isDeleted()) return TaviFeedStyle::deletionText();
  return cutAtUnits(feed->text, kCutLength);
}

QStringList TaviNoticeQuote::checkWordsOf(const CommunityFeedRef& feed) {
  if (!feed || feed->isDeleted()) return {};
  return TaviFeedStyle::checkWordsOf(*feed);
}

QString TaviNoticeQuote::cutAtUnits(const QString& text, int units) {
  if (text.size() <= units) return text;
  // The size check above makes at(units) valid. With 300 units and an emoji at indices 299 and
  // 300, 299 units are kept.
  const bool splitsPair = units > 0 && text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate();
  return text.left(splitsPair ? units - 1 : units);
}

std::shared_ptr<TaviMutiStyleTextView> TaviNoticeQuote::layOut(const CommunityFeedRef& feed, double columnWidth) {
  // Looked up on the first call and reused by later ones.
  static const UIFont quoteFont = font(VLFontScale::kBody);
  return TaviMutiStyleTextView::rectDictionaryWithSize(
      CGSize(columnWidth - 2 * kFeedTextOrigin.x(), TaviMutiStyleTextView::kUnlimitedHeight), quoteFont, textOf(feed),
      kQuoteLineSpace, TaviMutiStyleTextView::kRunTypeAll, checkWordsOf(feed));
}

QString TaviNoticeQuote::nameOf(const CommunityUserRef& user) { return user ? user->name : QString(); }
