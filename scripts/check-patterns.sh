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
#   - in Classes/, a colour literal (QColor(r, g, b), QColor::fromRgb*, UIColor::colorWith*, "#rrggbb") or a
#     numeric font size outside the style module (VLPalette, VLFontScale), a line at a time.
# A statement is read whole, however many lines it spans (a capture list on the line after its call, a cast split
# over two lines). Comment lines are not checked. Prints each offending line and exits non-zero when there is one.
#   scripts/check-patterns.sh [folder...]     (default: Classes Platform)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(Classes Platform)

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
function checkStatement(   weak) {
  if (stmt == "") return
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
function endStatement() { checkStatement(); stmt = ""; depth = 0 }
FNR == 1 { endStatement(); inDestructor = 0; file = FILENAME }
{
  trimmed = $0; sub(/^[[:space:]]+/, "", trimmed)
  if (trimmed ~ /^\/\// || trimmed ~ /^\*/ || trimmed ~ /^\/\*/) next
  if ($0 ~ /::~[A-Za-z_0-9]+\(\)/ && $0 !~ /= *default/) inDestructor = 1
  if (inDestructor) {
    if ($0 ~ /(cancel|invalidate|removeObserver)[A-Za-z]*\(/) report(FNR, "destructor that cancels by hand, hold a Subscription", trimmed)
    if ($0 ~ /^}/ || ($0 ~ /::~/ && $0 ~ /}[[:space:]]*$/)) inDestructor = 0
  }
  if (file ~ /(^|\/)Classes\// && file !~ /Other\/VL(Palette|FontScale)\.h$/) {
    if (trimmed ~ /QColor(::fromRgb[aF]*)?[({][[:space:]]*(0x)?[0-9]/ || trimmed ~ /QColor[[:space:]]+[A-Za-z_0-9]+[[:space:]]*[({][[:space:]]*(0x)?[0-9]/ || trimmed ~ /colorWith(RGB255|Red|White|Hex)\([[:space:]]*(0x)?[0-9]/ || trimmed ~ /"#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]"/) report(FNR, "colour literal, name it in VLPalette", trimmed)
    if (trimmed ~ /FontOfSize\([[:space:]]*[0-9.]+[[:space:]]*\)/) report(FNR, "numeric font size, name it in VLFontScale", trimmed)
  }
  if (file ~ /\.cpp$/ && file !~ /Other\/VLRequestSender\.cpp$/ && $0 ~ /^[A-Za-z].*::toast\([^)]*\)[[:space:]]*(const[[:space:]]*)?\{/) report(FNR, "screen-local toast(), use VLToast or the screen's VLRequestSender", trimmed)

  if (stmt == "") { stmtLine = FNR; stmt = $0 } else stmt = stmt "\n" $0
  plain = code($0)
  depth += gsub(/\(/, "(", plain) - gsub(/\)/, ")", plain)
  sub(/[[:space:]]+$/, "", plain)
  if (trimmed ~ /^#/ || (depth <= 0 && plain ~ /[;{}:]$/)) endStatement()
}
END { endStatement(); if (bad) { print bad " old form(s) found"; exit 1 } }
AWK
# shellcheck disable=SC2086
awk "$program" $files
