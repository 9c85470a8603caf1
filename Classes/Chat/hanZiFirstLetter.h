#pragma once
// The first letter of the Mandarin reading of a common CJK ideograph (U+4E00 ... U+9FA5), lower case; any other
// UTF-16 code unit gives its low eight bits unchanged. The 20,902 letters come from ICU's "Han-Latin"
// transliterator, made once at the first call, from any thread (about 0.4 s here, BM_HanZiTableFirstUse in
// bench/ChatBench.cpp run alone; the address book first calls it on its background grouping). ICU 72 has
// no reading for ten unit and Japanese-made characters; those take the letter of their usual reading
// (hanZiReadingOverrides), the unit characters that of their first syllable (兙 shí, 瓰 fēn, ...).

#include <QChar>
#include <utility>

char hanZiFirstLetter(char16_t codeUnit);

// The ten code points ICU cannot read, with the letter chosen for each.
const std::pair<char16_t, char>* hanZiReadingOverrides(int* count);
