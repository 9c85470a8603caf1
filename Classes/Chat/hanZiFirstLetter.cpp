#include "hanZiFirstLetter.h"

#include "Foundation/SystemLog.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr int kCount = kLast - kFirst + 1;

constexpr std::pair<char16_t, char> kOverrides[] = {
    {0x5159, 's'},  // 兙 shíkè, decagram
    {0x5161, 'b'},  // 兡 bǎikè, hectogram
    {0x55E7, 'j'},  // 嗧 jiālún, gallon
    {0x685B, 'k'},  // 桛 a Japanese-made character (kasei); no Mandarin reading, its own reading's letter
    {0x70EA, 'k'},  // 烪 a variant without a Mandarin reading in ICU; read as 烤 kǎo
    {0x74E7, 's'},  // 瓧 shíwǎ, decalitre
    {0x74F0, 'f'},  // 瓰 fēnwǎ, decilitre
    {0x74F1, 'm'},  // 瓱 máowǎ, millilitre
    {0x74FC, 'l'},  // 瓼 líwǎ, centilitre
    {0x7505, 'l'},  // 甅 líwǎ, centilitre
};

using Table = std::array<char, kCount>;

char letterOf(const icu::UnicodeString& reading) {
  for (int index = 0; index < reading.length(); ++index) {
    const char16_t unit = reading.charAt(index);
    if (unit >= u'a' && unit <= u'z') return char(unit);
    if (unit != u' ') break;
  }
  return 0;
}

Table makeTable() {
  Table table{};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> toLatin(
      icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !toLatin) {
    NSLog(QStringLiteral("Han-Latin transliterator unavailable: %1").arg(QLatin1String(u_errorName(status))));
  }
  for (int offset = 0; offset < kCount; ++offset) {
    icu::UnicodeString reading(char16_t(kFirst + offset));
    if (toLatin) toLatin->transliterate(reading);
    table[offset] = letterOf(reading);
  }
  for (const auto& [codePoint, letter] : kOverrides) {
    if (table[codePoint - kFirst] == 0) table[codePoint - kFirst] = letter;
  }
  return table;
}

const Table& table() {
  static const Table letters = makeTable();
  return letters;
}

}  // namespace

char hanZiFirstLetter(char16_t codeUnit) {
  if (codeUnit < kFirst || codeUnit > kLast) return char(codeUnit & 0xFF);
  const char letter = table()[codeUnit - kFirst];
  return letter ? letter : char(codeUnit & 0xFF);
}

const std::pair<char16_t, char>* hanZiReadingOverrides(int* count) {
  *count = int(std::size(kOverrides));
  return kOverrides;
}
