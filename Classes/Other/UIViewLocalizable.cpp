/*
 * Translates a view's texts according to its concrete class and applies the font registered for
 * it. setFontName has to come before awakeFromNib, which reads the name just once. The names live
 * in one table beside the views, and a view that matches none of the branches is left as it is.
 */
#include "UIViewLocalizable.h"

#include "Foundation/Bundle.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITabBar.h"
#include "UIKit/UITabBarItem.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <map>
#include <memory>

namespace Localizable {

namespace {

// The font name travels with the view as long as the view lives.
std::map<const UIView*, std::pair<std::weak_ptr<UIResponder>, QString>>& fontNames() {
  // Keyed by address, which a new view may reuse after the old one is gone; the weak pointer tells
  // whether the entry still belongs to a living view.
  static std::map<const UIView*, std::pair<std::weak_ptr<UIResponder>, QString>> names;
  return names;
}

QString localized(const QString& text) { return NSLocalizedString(text); }

QString localizedWithLineBreaks(const QString& text) {
  return localized(text).replace(QStringLiteral("{newline}"), QStringLiteral("\n"));
}

template <class View>
void applyFont(View& view, const QString& name) {
  // The point size comes from the font already set, so just the typeface changes.
  if (!name.isEmpty()) view.setFont(UIFont::fontWithName(name, view.font().pointSize()));
}

}  // namespace

QString fontName(const UIView& view) {
  auto it = fontNames().find(&view);
  if (it == fontNames().end() || it->second.first.expired()) return QString();
  return it->second.second;
}

void setFontName(UIView& view, const QString& name) {
  // Entries of dead views are swept at each set, which keeps the table from growing with them.
  std::erase_if(fontNames(), [](const auto& entry) { return entry.second.first.expired(); });
  // The view must already be owned by a shared_ptr. Otherwise the weak pointer is empty, the entry
  // counts as expired and fontName gives an empty string.
  fontNames()[&view] = {view.weak_from_this(), name};
}

void awakeFromNib(UIView& view) {
  const QString font = fontName(view);
  if (auto* button = dynamic_cast<UIButton*>(&view)) {
    auto label = button->titleLabel();
    label->setText(localized(label->text()));
    applyFont(*label, font);
    // The label's text is already translated here, so it is not looked up a second time.
    button->setTitle(label->text(), UIControlState::Normal);
  } else if (auto* label = dynamic_cast<UILabel*>(&view)) {
    applyFont(*label, font);
    label->setText(localizedWithLineBreaks(label->text()));
  } else if (auto* tabBar = dynamic_cast<UITabBar*>(&view)) {
    for (const auto& item : tabBar->items()) item->setTitle(localized(item->title()));
  } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
    if (!field->text().isEmpty()) field->setText(localized(field->text()));
    applyFont(*field, font);
    field->setPlaceholder(localized(field->placeholder()));
  } else if (auto* textView = dynamic_cast<UITextView*>(&view)) {
    textView->setText(localizedWithLineBreaks(textView->text()));
    applyFont(*textView, font);
  } else if (auto* navigationBar = dynamic_cast<UINavigationBar*>(&view)) {
    if (auto item = navigationBar->topItem()) item->setTitle(localized(item->title()));
  }
}

}  // namespace Localizable
