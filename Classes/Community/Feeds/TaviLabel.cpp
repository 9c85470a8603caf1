/*
 * Sizes a label to its single line of text.
 */
#include "TaviLabel.h"

#include "Other/TaviTools.h"
#include "Other/VLPalette.h"

TaviLabel::TaviLabel(const std::optional<UIFont>& font) {
  if (font) setFont(*font);
}

std::shared_ptr<TaviLabel> TaviLabel::make(const QString& text, const std::optional<UIFont>& font) {
  if (text.isEmpty()) return nullptr;
  auto label = std::make_shared<TaviLabel>(font);
  label->setText(text);
  return label;
}

void TaviLabel::setText(const QString& text) {
  if (text.isEmpty()) return;
  // Measures with the font of this moment, so the font has to be set before the text; make passes
  // it to the constructor for that reason.
  const QSizeF line = font().metrics().size(Qt::TextSingleLine, text);
  setFrame(CGRect(0, 0, line.width(), line.height() + 4));
  UILabel::setText(text);
  setTextColor(VLPalette::kSecondaryText);
}
