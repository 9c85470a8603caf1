/*
 * Draws a search field on a clear background with a picture frame around it.
 */
#include "TaviSearchBar.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "UIKit/UIImage.h"

TaviSearchBar::TaviSearchBar(const CGRect& frame) : UISearchBar(frame) {
  setBackgroundColor(UIColor::clearColor());
  setDrawsBackground(false);
}

void TaviSearchBar::hidenKeyBoard() { resignFirstResponder(); }

void TaviSearchBar::drawRect(QPainter& painter, const CGRect& rect) {
  UISearchBar::drawRect(painter, rect);
  // Drawn after the base class, so the frame lands on top of what that painted; without the
  // picture, only the base drawing shows.
  if (auto frame = taviBundleImage(QStringLiteral("search_frame"))) frame->drawInRect(painter, bounds());
}
