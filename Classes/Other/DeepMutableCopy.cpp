/*
 * Copies a map by recursing into values that are QVariantMaps; any other value, a list included,
 * goes in as it stands.
 */
#include "DeepMutableCopy.h"

QVariantMap mutableDeepCopy(const QVariantMap& dictionary) {
  QVariantMap copy;
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
    const QVariant& value = it.value();
    copy.insert(it.key(), value.typeId() == QMetaType::QVariantMap ? QVariant(mutableDeepCopy(value.toMap())) : value);
  }
  return copy;
}
