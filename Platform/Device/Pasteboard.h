#pragma once
// The general pasteboard (UIPasteboard generalPasteboard): text that the application copies and pastes. It is
// kept in the process; where a display exists it is mirrored to the desktop clipboard as well, so text copied
// in the application can be pasted elsewhere and the other way round.

#include <QString>

class UIPasteboard {
public:
  static UIPasteboard& generalPasteboard();

  UIPasteboard(const UIPasteboard&) = delete;
  UIPasteboard& operator=(const UIPasteboard&) = delete;

  // The null QString (the phone's nil) when nothing is on the pasteboard.
  QString string() const;
  void setString(const QString& string);
  bool hasStrings() const { return !string().isNull(); }

private:
  UIPasteboard() = default;
  // Only a real window system has a clipboard shared with other programs.
  static bool mirrorsClipboard();

  QString string_;
};
