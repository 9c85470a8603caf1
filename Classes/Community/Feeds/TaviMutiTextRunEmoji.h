#pragma once
// An inline emoji: the tokens "[smile]", "[cry]" and "[hei]" become one placeholder space each, and the run draws
// the bundle picture named after its token ("TaviSDKResources.bundle/images/[smile].png") where the placeholder
// was laid out. No layout of the community makes emoji runs today: a token shows as written.

#include "TaviMutiTextRunDelegate.h"

class TaviMutiTextRunEmoji : public TaviMutiTextRunDelegate {
public:
  using TaviMutiTextRunDelegate::TaviMutiTextRunDelegate;

  static QStringList emojiStringArray();
  // Replaces every known token of the string by a placeholder space and answers the emoji runs, in text order.
  // Unknown or unclosed tokens stay as written; a "[" inside an open token starts a new one.
  static TaviMutiTextRunList runsForAttributedString(NSMutableAttributedString& string);

  // TaviMutiTextRun:
  void drawRunWithRect(QPainter& flippedPainter, const CGRect& rect) override;
  QString className() const override { return QStringLiteral("TaviMutiTextRunEmoji"); }

private:
  // Puts the placeholder for `token` ending at `end` and answers its run.
  static std::shared_ptr<TaviMutiTextRunEmoji> replaceToken(NSMutableAttributedString& string, const QString& token,
                                                            qsizetype end);
};
