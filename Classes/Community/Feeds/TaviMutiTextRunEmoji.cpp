/*
 * Scans a string once for bracketed tokens, swaps each known one for a single space stamped with
 * an emoji run, and later paints the picture in the space laid out for it. Every swap shortens the
 * string, so the ranges of the runs count in the string as changed so far, not in the original
 * text.
 */
#include "TaviMutiTextRunEmoji.h"

#include "TaviBundleImage.h"

#include "UIKit/UIImage.h"

QStringList TaviMutiTextRunEmoji::emojiStringArray() {
  return {QStringLiteral("[smile]"), QStringLiteral("[cry]"), QStringLiteral("[hei]")};
}

TaviMutiTextRunList TaviMutiTextRunEmoji::runsForAttributedString(NSMutableAttributedString& string) {
  TaviMutiTextRunList runs;
  const QStringList tokens = emojiStringArray();
  QString pending;
  for (qsizetype i = 0; i < string.length(); ++i) {
    const QChar c = string.string().at(i);
    if (c == u'[') {
      pending = c;
    } else if (!pending.isEmpty()) {
      pending += c;
    } else {
      continue;
    }
    // The last character ends the collecting as well, so an unclosed "[smi" at the end is looked
    // up, not found and left as written.
    if (c != u']' && i != string.length() - 1) continue;
    if (tokens.contains(pending)) {
      auto run = replaceToken(string, pending, i + 1);
      // Steps back to the placeholder, since the text behind it has moved forward. In "a[cry]b"
      // the token ends at 6 and is 5 long, so the space goes to index 1 and the loop goes on at 2,
      // the "b".
      i = run->range().location;
      runs.push_back(std::move(run));
    }
    pending.clear();
  }
  return runs;
}

std::shared_ptr<TaviMutiTextRunEmoji> TaviMutiTextRunEmoji::replaceToken(NSMutableAttributedString& string,
                                                                         const QString& token, qsizetype end) {
  const NSRange placeholder = NSMakeRange(end - token.size(), 1);
  string.replaceCharactersInRange(placeholder.location, token.size(), QStringLiteral(" "));
  auto run = std::make_shared<TaviMutiTextRunEmoji>();
  run->setText(token);
  run->setRange(placeholder);
  run->setDrawSelf(true);
  run->decorateToAttributedString(string, placeholder);
  return run;
}

void TaviMutiTextRunEmoji::drawRunWithRect(QPainter& flippedPainter, const CGRect& rect) {
  const auto picture = taviBundleImage(text() + QStringLiteral(".png"));
  if (!picture) return;
  // The painter draws y upward; a picture must stand upright in it.
  flippedPainter.save();
  // Moves the origin to the upper edge and turns y downward: for a rect at y 10 with height 20,
  // the picture's top row lands at 30 and its bottom at 10.
  flippedPainter.translate(rect.x(), rect.y() + rect.height());
  flippedPainter.scale(1, -1);
  flippedPainter.drawImage(QRectF(0, 0, rect.width(), rect.height()), picture->qImage());
  flippedPainter.restore();
}
