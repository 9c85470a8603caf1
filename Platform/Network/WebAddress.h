#pragma once
// Whether an address from outside (a reply, a page, a push) may be fetched: only an absolute http or https address
// is, so that no server can make the program read a file of the machine ("file:"), a resource of its own ("qrc:")
// or anything else a loader understands. Every fetch of such an address asks here first.

#include <QUrl>

class WebAddress {
public:
  WebAddress() = delete;

  static bool isFetchable(const QUrl& url);
};
