/*
 * Stamps a run as the base class does, then lays a run delegate over the same range whose
 * callbacks read the size from the run's current font.
 */
#include "TaviMutiTextRunDelegate.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/CTRunDelegate.h"

namespace {

const TaviMutiTextRunDelegate& runOf(void* reference) { return *static_cast<const TaviMutiTextRunDelegate*>(reference); }

}  // namespace

void TaviMutiTextRunDelegate::decorateToAttributedString(NSMutableAttributedString& string, NSRange range) {
  // The base call comes first because it sets the run's own colour; the clear colour below must
  // replace it, or the placeholder's characters would show.
  TaviMutiTextRun::decorateToAttributedString(string, range);
  if (string.isEmpty()) return;
  CTRunDelegateCallbacks callbacks;
  callbacks.getAscent = [](void* reference) { return runOf(reference).mutiTextRunGetAscent(); };
  callbacks.getDescent = [](void* reference) { return runOf(reference).mutiTextRunGetDescent(); };
  // The descent is negative, so subtracting it adds: ascender 14 and descender -4 give a width of
  // 18.
  callbacks.getWidth = [](void* reference) { return runOf(reference).mutiTextRunGetWidth(); };
  callbacks.dealloc = [](void*) {};
  NSTextAttributes placeholder;
  placeholder.runDelegate = CTRunDelegate::create(std::move(callbacks), sharedSelf(this));
  placeholder.foregroundColor = QColor(Qt::transparent);
  string.addAttributes(placeholder, range.location, range.length);
}
