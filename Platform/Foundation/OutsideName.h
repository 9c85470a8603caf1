#pragma once
// File and folder names built from outside data (a server's user id, a record's id): every store names its files
// through here, so that no server can make one reach outside its folder. The name is one path segment whatever
// the text holds: letters, digits and "-.~" stay as they are, so the names an ordinary id always had are kept;
// any other byte of the text's UTF-8 ("_" included), and a leading dot, is written "_XX" with its hex code, so
// "/", "\" and ".." never reach the file system as themselves and two texts never share a name. Empty text names
// nothing.

#include <QString>

class OutsideName {
public:
  OutsideName() = delete;

  // The escaped segment, or the null string for empty text.
  static QString segment(const QString& text);
};
