#pragma once
// The sample users' portraits that tools/ResourceArt draws into Resources/SamplePortraits/<user id>.png, read
// once: from the Resources folder beside the program when there is one, otherwise from the source tree's. A user
// without a drawn portrait has none.

#include <QByteArray>
#include <QHash>
#include <QString>

class SamplePortraits {
public:
  SamplePortraits() = delete;

  // PNG bytes by user id, for every portrait found; read at the first call.
  static const QHash<qint64, QByteArray>& all();
  static QString folder();
};
