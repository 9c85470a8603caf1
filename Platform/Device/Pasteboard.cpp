/*
 * Keeps copied text in the process and mirrors it to the desktop clipboard when there is one;
 * reading prefers non-empty clipboard text over the kept copy.
 */
#include "Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

UIPasteboard& UIPasteboard::generalPasteboard() {
  static UIPasteboard pasteboard;
  return pasteboard;
}

bool UIPasteboard::mirrorsClipboard() {
  // Without a QGuiApplication there is no clipboard to ask.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QString UIPasteboard::string() const {
  if (mirrorsClipboard()) {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) return text;
  }
  return string_;
}

void UIPasteboard::setString(const QString& string) {
  string_ = string;
  if (mirrorsClipboard()) QGuiApplication::clipboard()->setText(string);
}
