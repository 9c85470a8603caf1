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

// The ideographs that read as a mark between two characters, like the dots and signs that cannot split the words
// either: those of one stroke (a dot, a line, a hook) and the components of two (the dots 丷 and 冫, the line and
// sweep 𠂆, the lid 亠, the cover 冖, radical forms such as 亻 and 阝, archaic forms), which are every ideograph of
// two strokes but those of the general standard table (通用规范汉字表): 丁 七 乂 乃 乜 九 了 二 人 儿 入 八 几 刀 刁 力
// 匕 十 卜 厂 又 are words users write in names. What folds to a mark in compatibility form (the Kangxi radicals ⼂
// and ⼎, the circled ㊀) or simplifies to one (訁 to 讠) is read as it.
bool readsAsMark(char32_t c) {
  // The strokes the Unicode Han database counts; the extensions' ideographs by code point.
  static const QSet<char32_t> oneStroke{
      U'一',         U'丨',         U'丶',         U'丿',         U'乀',         U'乁',         U'乙',
      U'乚',         U'乛',         U'亅',         U'\U000200c9', U'\U000200ca', U'\U000200cb', U'\U000200cc',
      U'\U000200cd', U'\U000200ce', U'\U000200d1', U'\U0002010c', U'\U00021fe8', U'\U0002a6d9', U'\U0002cf02',
  };
  static const QSet<char32_t> twoStrokeComponents{
      U'㐅',         U'丂',         U'丄',         U'丅',         U'丆',         U'丩',         U'丷',
      U'乄',         U'亠',         U'亻',         U'冂',         U'冖',         U'冫',         U'凵',
      U'刂',         U'勹',         U'匚',         U'匸',         U'卩',         U'厶',         U'巜',
      U'廴',         U'讠',         U'阝',         U'龴',         U'\U00020000', U'\U00020001', U'\U00020002',
      U'\U00020061', U'\U00020062', U'\U00020086', U'\U00020087', U'\U00020088', U'\U00020089', U'\U0002008a',
      U'\U000200cf', U'\U000200d0', U'\U0002010d', U'\U0002010e', U'\U0002010f', U'\U00020110', U'\U0002011e',
      U'\U0002011f', U'\U00020120', U'\U000201a2', U'\U00020627', U'\U00020628', U'\U00020674', U'\U000206a3',
      U'\U0002090e', U'\U0002092c', U'\U0002a70a', U'\U0002b820', U'\U0002c09b', U'\U0002ceb0', U'\U0002ceff',
      U'\U0002cf00', U'\U0002cf01', U'\U0002d6a5', U'\U00030000', U'\U0003002a', U'\U0003002b', U'\U0003018a',
      U'\U00030367', U'\U00030368', U'\U000306c4',
  };
  return oneStroke.contains(c) || twoStrokeComponents.contains(c);
}

QString withoutIgnorables(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const char32_t c : text.toUcs4())
    if (!u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) kept.append(QString::fromUcs4(&c, 1));
  return kept;
}

// What the check reads: the name in compatibility form without invisible characters (fillers, joiners), in
// simplified characters with look-alikes read as what they look like, of its ideographs that are no marks alone:
// the words are Han, so a character of any other script (a dot of Latin, Hangul or Canadian syllabics, a letter), a
// Han sign that is no ideograph (〇) or an ideograph that reads as a mark (丶, 丷, 冫) cannot split them.
QString plainForm(const QString& name) {
  const QString simple = simplified(withoutIgnorables(name.normalized(QString::NormalizationForm_KC)));
  QString plain;
  plain.reserve(simple.size());
  for (char32_t c : simple.toUcs4()) {
    c = lookAlikes().value(c, c);
    if (u_hasBinaryProperty(UChar32(c), UCHAR_UNIFIED_IDEOGRAPH) && !readsAsMark(c))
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
