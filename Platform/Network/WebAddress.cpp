/*
 * Compares the lower-cased scheme after refusing invalid and relative addresses.
 */
#include "WebAddress.h"

bool WebAddress::isFetchable(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}
