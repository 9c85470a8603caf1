/*
 * Derives both server bases from the configured root, which is looked up again on each call.
 */
#include "VLServerBase.h"

#include "Foundation/Settings.h"

// The demo's local content server listens here unless told otherwise.
static const QString kDefaultServerRoot = QStringLiteral("http://127.0.0.1:8686");

QString VLServerBase::serverRoot() {
  // A root ending in "//" loses both slashes, so the paths appended below start with exactly one.
  QString root = Settings::stringValue(QStringLiteral("serverRoot"), kDefaultServerRoot);
  while (root.endsWith('/')) root.chop(1);
  return root;
}

QString VLServerBase::longBase() { return serverRoot() + QStringLiteral("/vorlaversion1/version1_3"); }

QString VLServerBase::shortBase() { return serverRoot() + QStringLiteral("/vorlaversion1"); }
