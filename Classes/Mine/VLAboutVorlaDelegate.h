#pragma once
// The owner of the about pages: turns to the page after a tapped one, and leaves the about screen.

#include <QtGlobal>

class VLAboutVorlaDelegate {
public:
  virtual ~VLAboutVorlaDelegate() = default;
  virtual void pageTurn(qint64 page) = 0;
  virtual void backToMenu() = 0;
};
