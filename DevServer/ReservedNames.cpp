#include "ReservedNames.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unicode/translit.h>
#include <unicode/uchar.h>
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

// Characters that read as one of the words' characters at a glance: a variant (筦 for 管), or one component away
// from it (菅, 埋, 贠 and 貟, 负 and 負, 宫 and 宮, 宦).
const QHash<char32_t, char32_t>& lookAlikes() {
  static const QHash<char32_t, char32_t> table{
      {U'筦', U'管'}, {U'菅', U'管'}, {U'埋', U'理'}, {U'贠', U'员'}, {U'貟', U'员'},
      {U'负', U'员'}, {U'負', U'员'}, {U'宫', U'官'}, {U'宮', U'官'}, {U'宦', U'官'},
  };
  return table;
}

// The ideographs of a single stroke (a dot, a line, a hook): between two characters they read as a mark, like the
// signs that cannot split the words either. What folds to them in compatibility form (the Kangxi radicals ⼂ and ⼃,
// the circled ㊀) is read as them.
bool isOneStroke(char32_t c) {
  // Those of the unified blocks, the extensions' by code point.
  static const QSet<char32_t> strokes{
      U'一',         U'丨',         U'丶',         U'丿',         U'乀',         U'乁',         U'乙',
      U'乚',         U'乛',         U'亅',         U'\U000200c9', U'\U000200ca', U'\U000200cb', U'\U000200cc',
      U'\U000200cd', U'\U000200ce', U'\U000200d1', U'\U0002010c', U'\U00021fe8', U'\U0002a6d9', U'\U0002cf02',
  };
  return strokes.contains(c);
}

QString withoutIgnorables(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const char32_t c : text.toUcs4())
    if (!u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) kept.append(QString::fromUcs4(&c, 1));
  return kept;
}

// What the check reads: the name in compatibility form without invisible characters (fillers, joiners), in
// simplified characters with look-alikes read as what they look like, of its ideographs of more than one stroke
// alone: the words are Han, so a character of any other script (a dot of Latin, Hangul or Canadian syllabics, a
// letter), a Han sign that is no ideograph (〇) or an ideograph that is a lone stroke (丶, 丿) cannot split them.
QString plainForm(const QString& name) {
  const QString simple = simplified(withoutIgnorables(name.normalized(QString::NormalizationForm_KC)));
  QString plain;
  plain.reserve(simple.size());
  for (char32_t c : simple.toUcs4()) {
    c = lookAlikes().value(c, c);
    if (u_hasBinaryProperty(UChar32(c), UCHAR_UNIFIED_IDEOGRAPH) && !isOneStroke(c))
      plain.append(QString::fromUcs4(&c, 1));
  }
  return plain;
}

}  // namespace

bool ReservedNames::refuses(const QString& name) { return holdsDirectionControl(name) || claimsOfficialRole(name); }

bool ReservedNames::holdsDirectionControl(const QString& name) {
  const QList<uint> points = name.toUcs4();
  return std::any_of(points.cbegin(), points.cend(),
                     [](uint c) { return u_hasBinaryProperty(UChar32(c), UCHAR_BIDI_CONTROL); });
}

bool ReservedNames::claimsOfficialRole(const QString& name) {
  const QString plain = plainForm(name);
  return std::any_of(officialWords().cbegin(), officialWords().cend(),
                     [&plain](const QString& word) { return plain.contains(word); });
}
