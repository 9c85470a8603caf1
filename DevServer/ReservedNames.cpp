#include "ReservedNames.h"

#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

const QStringList& officialWords() {
  static const QStringList words{QStringLiteral("管理员"), QStringLiteral("官方")};
  return words;
}

std::unique_ptr<icu::Transliterator> makeSimplifier() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !made) {
    qCritical("ICU's Traditional-Simplified transliterator is missing (%s): names are checked as written",
              u_errorName(status));
    return nullptr;
  }
  return made;
}

QString simplified(const QString& text) {
  static const std::unique_ptr<icu::Transliterator> simplifier = makeSimplifier();
  // One transliterator serves every thread, one at a time.
  static std::mutex mutex;
  if (!simplifier) return text;
  icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
  {
    std::lock_guard lock(mutex);
    simplifier->transliterate(unicode);
  }
  return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

// What the check reads: the name in compatibility form, in simplified characters, of letters and digits only.
QString plainForm(const QString& name) {
  const QString simple = simplified(name.normalized(QString::NormalizationForm_KC));
  QString plain;
  plain.reserve(simple.size());
  for (const QChar c : simple)
    if (c.isLetterOrNumber()) plain.append(c);
  return plain;
}

}  // namespace

bool ReservedNames::claimsOfficialRole(const QString& name) {
  const QString plain = plainForm(name);
  return std::any_of(officialWords().cbegin(), officialWords().cend(),
                     [&plain](const QString& word) { return plain.contains(word); });
}
