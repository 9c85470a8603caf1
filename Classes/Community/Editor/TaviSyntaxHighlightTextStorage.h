#pragma once
// A text storage that colours topic words ("#name#") and mentions ("@name") as they are typed: a word is
// coloured blue only when it matches its pattern and is one of the check words, and then also carries
// "contentType" ("2" topic, "1" mention) and "contentText" (the word). After each edit the edited range widened
// to the whole line after it is restyled; restyling only adds, so a word that stops matching stays coloured until
// `update` paints the whole text black and restyles it. The owner sets the check words and calls `update`.
// Nothing in the program installs it; a text view made on a container over it colours what the user types.

#include "UIKit/NSTextStorage.h"

#include "Foundation/TextMatching.h"

#include <QStringList>
#include <functional>
#include <map>

class TaviSyntaxHighlightTextStorage : public NSTextStorage {
public:
  // All matches of one pattern inside the restyled range, and the pattern's text.
  using UpdateBlock = std::function<void(const QList<TextMatch>& matches, const QString& pattern)>;

  static const QString kTopicPattern;
  static const QString kMentionPattern;

  TaviSyntaxHighlightTextStorage();

  const QStringList& chectWords() const { return chectWords_; }
  void setChectWords(const QStringList& words) { chectWords_ = words; }
  const UpdateBlock& updateBlock() const { return updateBlock_; }
  void setUpdateBlock(UpdateBlock block) { updateBlock_ = std::move(block); }

  // Rebuilds the pattern table, paints the whole text black and restyles all of it.
  void update();
  void applyStylesToRange(const NSRange& range);
  // Restyles the edited range widened to the whole line that holds the position just after it.
  void performReplacementsForRange(const NSRange& range);
  void createHighlightPatterns();

  // NSTextStorage:
  QString string() const override { return backingStore_.string(); }
  NSTextAttributes attributesAtIndex(qint64 index, NSRange* effectiveRange = nullptr) const override;
  void replaceCharactersInRange(const NSRange& range, const QString& string) override;
  void setAttributes(const NSTextAttributes& attributes, const NSRange& range) override;
  void processEditing() override;

private:
  // The pattern table every instance shares: a pattern and the attributes its check-word matches get.
  static std::map<QString, NSTextAttributes>& highlightPatterns();
  void applyPattern(const QString& pattern, const NSTextAttributes& attributes, const NSRange& range);

  NSMutableAttributedString backingStore_;
  QStringList chectWords_;
  UpdateBlock updateBlock_;
};
