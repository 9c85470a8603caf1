#pragma once
// Localises a view built from an interface description when it wakes: its texts are looked up in the default
// string table ("{newline}" in a text becomes a line break) and a font family set for it is applied.

#include <QString>

class UIView;

namespace Localizable {

QString fontName(const UIView& view);
void setFontName(UIView& view, const QString& fontName);
// Call when the view has been built from its interface description.
void awakeFromNib(UIView& view);

}  // namespace Localizable
