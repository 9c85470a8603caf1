#pragma once
// Which text stands out on a colour that is not known in advance (a bar darkened by its screen, a category colour
// the server gives): dark text on a light colour, white on a dark one.

#include <QColor>

class VLContrast {
public:
  VLContrast() = delete;

  // Whether dark text stands out more than white does on `background`.
  static bool isLight(const QColor& background);
};
