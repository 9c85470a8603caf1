#!/usr/bin/env bash
# Fails on the hand-written forms that the shared helpers replace, so that they do not grow back:
#   - a raw self cast to a weak or shared pointer (weakSelf/sharedSelf of Foundation/WeakSelf.h do that);
#   - a shared_ptr<bool> liveness token, by its name (alive, live_) or by a flag born true (a WeakPtrFactory or a
#     held Subscription does that);
#   - `this` captured by a delayed call or timer that outlives its object (dispatchAfter, NSTimer); a task held
#     in a Subscription member ends with its object and may capture `this`;
#   - a destructor that cancels or invalidates by hand (hold a Subscription instead);
#   - a screen's own toast() (VLToast, or the screen's VLRequestSender);
#   - the network-failure text outside VLToast::kNetworkFailure, and a bare 0.375 toast offset;
#   - in Classes/, outside the style module (VLPalette, VLFontScale): a colour given by its numbers, its name or its
#     text (QColor(r, g, b), QColor("orange"), QColor::fromRgb*/fromHsv*/fromHsl*, qRgb, UIColor::colorWith* and
#     colorWithHexString with literal arguments, "#rgb", "#rrggbb" or "#aarrggbb" texts, Qt::red and the other
#     named colours but white, black and transparent, UIColor::grayColor() and the like), and a numeric font size
#     (the font makers, a QFont, setPointSize/setPixelSize, or a helper of ours whose parameter is a font size);
#   - in tests/, where the forms above are not looked for, a wait whose predicate is a constant (`waitFor([] {
#     return false; }, 0.5)` and its spellings, in any call whose name says it waits or runs until): it waits a fixed
#     time for something, too short on a busy machine and time lost on an idle one; a case waits for the event
#     instead, or steps the virtual clock while no real work is out.
# A statement is read whole, however many lines it spans (a capture list on the line after its call, a cast split
# over two lines, a colour whose numbers follow on the next line). Comments are not checked. Prints each offending
# line and exits non-zero when there is one.
#   scripts/check-patterns.sh [folder...]     (default: Classes Platform tests)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(Classes Platform tests)

files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ -z "$files" ] && exit 0

read -r -d '' program <<'AWK' || true
function report(line, why, text) { gsub(/[[:space:]]+/, " ", text); print file ":" line ": " why ": " text; bad++ }
# The line of the statement on which `pos` falls.
function lineAt(pos,   before) { before = substr(stmt, 1, pos - 1); return stmtLine + gsub(/\n/, "\n", before) }
# The line without its comment, string and character literals, for counting brackets.
function code(line) {
  gsub(/R"\(.*\)"/, "\"\"", line)
  gsub(/\\./, "", line)
  gsub(/"[^"]*"/, "\"\"", line)
  gsub(/'[^']*'/, "' '", line)
  gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, "", line)
  sub(/\/\/.*$/, "", line)
  return line
}
# A capture list that holds `this` itself, as in [this], [&, this] or [weak, this].
function capturesThis(captures,   items, n, i) {
  gsub(/[][[:space:]]/, "", captures)
  n = split(captures, items, ",")
  for (i = 1; i <= n; i++) if (items[i] == "this") return 1
  return 0
}
# Each delayed call or timer in the statement, read up to its task's body: its capture lists must not hold this.
function checkDelayedCalls(   rest, offset, call, captures, at) {
  rest = stmt; offset = 0
  while (match(rest, /(dispatchAfter|scheduledTimer|NSTimer::timer)\(/)) {
    at = offset + RSTART
    rest = substr(rest, RSTART + RLENGTH); offset = at + RLENGTH - 1
    call = rest; sub(/[{;].*/, "", call)
    captures = call
    while (match(captures, /\[[^][]*\]/)) {
      if (capturesThis(substr(captures, RSTART, RLENGTH))) {
        report(lineAt(at), "this captured by a delayed call or timer that can outlive it", substr(stmt, at, offset - at + 1) call)
        break
      }
      captures = substr(captures, RSTART + RLENGTH)
    }
  }
}
# The line without its comments; with `blank`, string and character literals keep their length but not their text,
# so that brackets and commas inside them do not count.
function stripped(line, blank,   out, i, n, c, quote, end) {
  if (line !~ /[\/"']/) return line
  out = ""; n = length(line); quote = ""
  for (i = 1; i <= n; i++) {
    c = substr(line, i, 1)
    if (quote != "") {
      if (c == "\\") { out = out (blank ? "xx" : substr(line, i, 2)); i++; continue }
      if (c == quote) { quote = ""; out = out c; continue }
      out = out (blank ? "x" : c); continue
    }
    if (substr(line, i, 3) == "R\"(") {
      end = index(substr(line, i + 3), ")\"")
      if (end == 0) end = n - i - 2
      out = out "\"" blanked(substr(line, i + 3, end - 1), blank) "\""; i += end + 3; continue
    }
    if (c == "\"" || c == "'") { quote = c; out = out c; continue }
    if (substr(line, i, 2) == "//") break
    if (substr(line, i, 2) == "/*") {
      end = index(substr(line, i + 2), "*/")
      if (end == 0) break
      i += end + 2; continue
    }
    out = out c
  }
  return out
}
function blanked(text, blank) { if (blank) gsub(/./, "x", text); return text }
# The line of `text` (a statement's code) on which `pos` falls.
function lineIn(text, pos,   before) { before = substr(text, 1, pos - 1); return stmtLine + gsub(/\n/, "\n", before) }
# The arguments of the call whose "(" is at `open` in the blanked statement, split at its top-level commas into
# args[1..n]; returns n.
function callArguments(open, args,   i, c, depth, n, start, len) {
  len = length(blankStmt); depth = 0; n = 0; start = open + 1
  for (i = open; i <= len; i++) {
    c = substr(blankStmt, i, 1)
    if (c == "(" || c == "[" || c == "{") depth++
    else if (c == ")" || c == "]" || c == "}") {
      if (--depth == 0) { args[++n] = substr(blankStmt, start, i - start); return n }
    } else if (c == "," && depth == 1) { args[++n] = substr(blankStmt, start, i - start); start = i + 1 }
  }
  return 0
}
function isNumber(text) { return text ~ /^[[:space:]]*[0-9][0-9.]*[fF]?[[:space:]]*$/ }
# Pass 1: our helpers that take a font size, by name and the place of that parameter.
function collectFontSizeHelpers(   rest, name, open, n, i, args, offset) {
  rest = blankStmt; offset = 0
  while (match(rest, /[A-Za-z_][A-Za-z_0-9]*[[:space:]]*\(/)) {
    name = substr(rest, RSTART, RLENGTH); sub(/[[:space:]]*\($/, "", name)
    open = offset + RSTART + RLENGTH - 1
    n = callArguments(open, args)
    for (i = 1; i <= n; i++)
      if (args[i] ~ /(double|float|int|CGFloat|qreal)[[:space:]&]+[A-Za-z_0-9]*([Ff]ont[A-Za-z_0-9]*[Ss]ize|[Pp]ointSize)[[:space:]]*(=.*)?$/) fontSizeParameter[helperKey(name)] = i
    rest = substr(rest, RSTART + RLENGTH); offset = open
  }
}
# A helper declared in a header is everyone's; one of a source file is that file's alone.
function helperKey(name) { return file ~ /\.h$/ ? name : file SUBSEP name }
function fontSizeParameterOf(name) {
  if ((file SUBSEP name) in fontSizeParameter) return fontSizeParameter[file SUBSEP name]
  return name in fontSizeParameter ? fontSizeParameter[name] : 0
}
# Whether the name that starts at `pos` is declared there (`CGRect label(0, 0, 10, 10)`) rather than called.
function isDeclaredAt(pos,   before, word) {
  before = substr(blankStmt, 1, pos - 1)
  sub(/[[:space:]]+$/, "", before)
  if (before !~ /[A-Za-z_0-9>]$/) return 0
  if (!match(before, /[A-Za-z_][A-Za-z_0-9]*$/)) return 1
  word = substr(before, RSTART)
  return word !~ /^(return|else|case|throw|co_return|co_yield|new|delete)$/
}
function checkFontSizes(   rest, name, open, n, i, args, offset) {
  rest = blankStmt; offset = 0
  while (match(rest, /[A-Za-z_][A-Za-z_0-9]*[[:space:]]*\(/)) {
    name = substr(rest, RSTART, RLENGTH); sub(/[[:space:]]*\($/, "", name)
    open = offset + RSTART + RLENGTH - 1
    i = offset + RSTART
    rest = substr(rest, RSTART + RLENGTH); offset = open
    if (isDeclaredAt(i)) continue
    n = callArguments(open, args)
    if (name ~ /[Ff]ont/ || name ~ /^set(Point|Pixel)Size/) {
      for (i = 1; i <= n; i++) if (isNumber(args[i])) break
      if (i > n) continue
    } else if (!(i = fontSizeParameterOf(name)) || !isNumber(args[i])) continue
    report(lineIn(blankStmt, open), "numeric font size, name it in VLFontScale", substr(codeStmt, open - length(name), length(args[1]) + length(name) + 2))
  }
}
function checkColours(   named) {
  named = "(red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1)"
  if (match(codeStmt, /QColor[[:space:]]*(::[[:space:]]*from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF|String)[[:space:]]*)?[({][[:space:]]*(0x)?[0-9.]/) ||
      match(codeStmt, /QColor[[:space:]]+[A-Za-z_0-9]+[[:space:]]*[({][[:space:]]*(0x)?[0-9.]/) ||
      match(codeStmt, /QColor[[:space:]]*([A-Za-z_0-9]+[[:space:]]*)?(::[[:space:]]*fromString[[:space:]]*)?[({][[:space:]]*(u8?|L|QStringLiteral[[:space:]]*\([[:space:]]*|QLatin1String[[:space:]]*\([[:space:]]*)?"/) ||
      match(codeStmt, /(::|[^A-Za-z_0-9])(from(Hsv|HsvF|Hsl|HslF|Cmyk|CmykF)|qRgba?)[[:space:]]*\(/) ||
      match(codeStmt, /colorWith(RGB255|Red|White|Hex|HexString)[[:space:]]*\([[:space:]]*((0x)?[0-9.]|(u8?|L|QStringLiteral[[:space:]]*\([[:space:]]*)?")/) ||
      match(codeStmt, /"#([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]?|[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]([0-9A-Fa-f][0-9A-Fa-f])?)"/) ||
      match(codeStmt, "Qt[[:space:]]*::[[:space:]]*" named "([^A-Za-z_0-9]|$)") ||
      match(codeStmt, /UIColor[[:space:]]*::[[:space:]]*[a-zA-Z]+Color[[:space:]]*\(/) && substr(codeStmt, RSTART, RLENGTH) !~ /::[[:space:]]*(white|black|clear)Color/)
    report(lineIn(codeStmt, RSTART), "colour literal, name it in VLPalette", substr(codeStmt, RSTART, RLENGTH))
}
# A lambda that answers the same whatever happens: `[] { return false; }`, `[&]() -> bool { return (0); }`...
function isConstantPredicate(text) {
  gsub(/[[:space:]]+/, " ", text)
  return text ~ /^ ?\[[^]]*\] ?(\( ?\) ?)?(mutable ?)?(-> ?bool ?)?\{ ?return ?\(? ?(false|true|0|1) ?\)? ?; ?\} ?$/
}
function checkConstantWaits(   rest, name, open, n, i, args, offset) {
  rest = blankStmt; offset = 0
  while (match(rest, /[A-Za-z_][A-Za-z_0-9]*[[:space:]]*\(/)) {
    name = substr(rest, RSTART, RLENGTH); sub(/[[:space:]]*\($/, "", name)
    open = offset + RSTART + RLENGTH - 1
    rest = substr(rest, RSTART + RLENGTH); offset = open
    if (name !~ /([Ww]ait|[Uu]ntil)[A-Za-z_0-9]*$/) continue
    n = callArguments(open, args)
    for (i = 1; i <= n; i++) {
      if (!isConstantPredicate(args[i])) continue
      report(lineIn(blankStmt, open), "wait on a constant predicate, wait for the event it stands for", name "(" args[i] ", ...)")
      break
    }
  }
}
function checkStatement(   weak) {
  if (stmt == "") return
  if (isTest) { if (stmtPass == 2) checkConstantWaits(); return }
  if (stmtPass == 1) { if (file ~ /(^|\/)Classes\//) collectFontSizeHelpers(); return }
  if (file ~ /(^|\/)Classes\// && file !~ /Other\/VL(Palette|FontScale)\.h$/) { checkColours(); checkFontSizes() }
  if (file !~ /Foundation\/WeakSelf\.h$/) {
    if (match(stmt, /std::weak_ptr<[^>]*>[[:space:]]+[A-Za-z_0-9]+[[:space:]]*=[^;]*weak_from_this\(\)/)) report(lineAt(RSTART), "raw weak self cast, use weakSelf(this)", substr(stmt, RSTART, RLENGTH))
    if (match(stmt, /static_pointer_cast<[^>]*>\([[:space:]]*(this->)?shared_from_this\(\)[[:space:]]*\)/)) report(lineAt(RSTART), "raw self cast, use sharedSelf(this)", substr(stmt, RSTART, RLENGTH))
  }
  if (match(tolower(stmt), /shared_ptr<bool>[[:space:]]*[a-z_0-9]*(alive|live)/) || (file !~ /Foundation\/WeakPtrFactory\.h$/ && match(stmt, /make_shared<bool>\([[:space:]]*true[[:space:]]*\)/))) report(lineAt(RSTART), "alive token, use a WeakPtrFactory or a held Subscription", substr(stmt, RSTART, RLENGTH))
  checkDelayedCalls()
  if (file !~ /Other\/VLToast\.h$/) {
    if (match(stmt, /"请检查网络设置"/)) report(lineAt(RSTART), "network-failure text, use VLToast::kNetworkFailure", substr(stmt, RSTART, RLENGTH))
    if (match(stmt, /0\.375/) && tolower(stmt) ~ /toast|hud|offset|factor/) report(lineAt(RSTART), "bare toast offset, use VLToast::kOffset", substr(stmt, RSTART, RLENGTH))
  }
}
function endStatement() { checkStatement(); stmt = ""; codeStmt = ""; blankStmt = ""; depth = 0 }
FNR == 1 { endStatement(); inDestructor = 0; file = FILENAME; isTest = file ~ /(^|\/)tests\// }
{
  trimmed = $0; sub(/^[[:space:]]+/, "", trimmed)
  if (trimmed ~ /^\/\// || trimmed ~ /^\*/ || trimmed ~ /^\/\*/) next
  if ($0 ~ /::~[A-Za-z_0-9]+\(\)/ && $0 !~ /= *default/) inDestructor = 1
  if (pass == 1 || isTest) inDestructor = 0
  if (inDestructor) {
    if ($0 ~ /(cancel|invalidate|removeObserver)[A-Za-z]*\(/) report(FNR, "destructor that cancels by hand, hold a Subscription", trimmed)
    if ($0 ~ /^}/ || ($0 ~ /::~/ && $0 ~ /}[[:space:]]*$/)) inDestructor = 0
  }
  if (pass == 2 && !isTest && file ~ /\.cpp$/ && file !~ /Other\/VLRequestSender\.cpp$/ && $0 ~ /^[A-Za-z].*::toast\([^)]*\)[[:space:]]*(const[[:space:]]*)?\{/) report(FNR, "screen-local toast(), use VLToast or the screen's VLRequestSender", trimmed)

  if (stmt == "") { stmtLine = FNR; stmtPass = pass; stmt = $0; codeStmt = stripped($0, 0); blankStmt = stripped($0, 1) }
  else { stmt = stmt "\n" $0; codeStmt = codeStmt "\n" stripped($0, 0); blankStmt = blankStmt "\n" stripped($0, 1) }
  plain = code($0)
  depth += gsub(/\(/, "(", plain) - gsub(/\)/, ")", plain)
  sub(/[[:space:]]+$/, "", plain)
  if (trimmed ~ /^#/ || (depth <= 0 && plain ~ /[;{}:]$/)) endStatement()
}
END { endStatement(); if (bad) { print bad " old form(s) found"; exit 1 } }
AWK
# shellcheck disable=SC2086
awk "$program" pass=1 $files pass=2 $files
