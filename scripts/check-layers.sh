#!/usr/bin/env bash
# Fails on an include that breaks the layers of cmake/Layers.txt: a layer may include its own headers and those
# of the layers it builds on (and theirs), never another's. Headers are spelled with their folder
# ("UIKit/UIView.h", "Community/Feeds/X.h"); an include relative to the including file ("X.h", "../Home/X.h")
# counts for the folder it lands in. Source files under Platform/ or Classes/ outside every layer fail as well. The
# program's main (Classes/Shell/main.cpp) is built into the program, which links every layer, and into no library:
# it may include any of them.
# The content server (DevServer) and what it shares with the program (Shared) are layers of the list as well, so
# the list says what the server may include. Every other folder is covered too: product code (Platform, Classes,
# Shared, DevServer) never includes a header of tests/ or tools/, and a DevServer header is included only by the
# program's main (Classes/Shell/main.cpp), by DevServer itself and by tests/, bench/ and fuzz/.
#   scripts/check-layers.sh [root]     (default: the repository holding this script)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

files=$(find Shared Platform Classes DevServer -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' $files /dev/null || true)

awk -v files="$files" '
function dirname(p) { return sub(/\/[^\/]*$/, "", p) ? p : "." }
function normalize(p,   n, parts, out, i, m) {
  n = split(p, parts, "/"); m = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == ".." && m > 0 && out[m] != "..") { m--; continue }
    out[++m] = parts[i]
  }
  p = ""
  for (i = 1; i <= m; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
# The layer a path of the tree lies in: the longest layer folder above it.
function owner(p,   i, best) {
  best = ""
  for (i = 1; i <= count; i++)
    if (index(p, layer[i] "/") == 1 && length(layer[i]) > length(best)) best = layer[i]
  return best
}
# The layer a spelled header belongs to: the longest spelling its path starts with.
function spelledLayer(p,   i, best, bestLength) {
  best = ""; bestLength = 0
  for (i = 1; i <= count; i++)
    if (index(p, spelling[i] "/") == 1 && length(spelling[i]) > bestLength) {
      best = layer[i]; bestLength = length(spelling[i])
    }
  return best
}
function close_over(l, n,   i, parts) {
  n = split(needs[n], parts, " ")
  for (i = 1; i <= n; i++) {
    if (!((l, parts[i]) in allowed)) { allowed[l, parts[i]] = 1; close_over(l, parts[i]) }
  }
}
FNR == NR {
  if ($0 ~ /^[[:space:]]*#/ || $0 !~ /:/) next
  folder = $0; sub(/:.*/, "", folder)
  rest = $0; sub(/^[^:]*:[[:space:]]*/, "", rest)
  layer[++count] = folder
  spelling[count] = folder; sub(/^[^\/]*\//, "", spelling[count])
  needs[folder] = rest
  next
}
function prepare(   i, n, list) {
  prepared = 1
  for (i = 1; i <= count; i++) close_over(layer[i], layer[i])
  n = split(files, list, "\n")
  for (i = 1; i <= n; i++) {
    exists[list[i]] = 1
    if (owner(list[i]) == "") { print list[i] ": in no layer of cmake/Layers.txt"; bad++ }
  }
}
{
  if (!prepared) prepare()
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  match(text, /["<][^">]+[">]/)
  header = substr(text, RSTART + 1, RLENGTH - 2)
  quoted = substr(text, RSTART, 1) == "\""
  from = owner(file)
  if (from == "" || file == "Classes/Shell/main.cpp") next
  relative = normalize(dirname(file) "/" header)
  if (quoted && (relative in exists)) to = owner(relative)
  else if (header ~ /^\.\.?\//) to = owner(relative)
  else to = spelledLayer(header)
  if (to == "" || to == from || ((from, to) in allowed)) next
  print file ":" line ": includes \"" header "\" of " to ", which " from " does not build on"
  bad++
}
END {
  if (!prepared) prepare()
  if (bad) { print bad " include(s) break the layers of cmake/Layers.txt"; exit 1 }
}
' cmake/Layers.txt <(printf '%s\n' "$includes") || failed=1

# Headers by the name an include spells (the folders add their own roots), for the folders outside the layers.
names() { find "$@" -type f -name '*.h' 2>/dev/null | sed 's|.*/||' | sort -u; }
product=$(names Shared Platform Classes DevServer)
outside=$(comm -23 <(names tests tools) <(printf '%s\n' "$product"))
devserver=$(comm -23 <(names DevServer) <(names Shared Platform Classes))
productFiles=$(find Shared Platform Classes DevServer -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# shellcheck disable=SC2086
grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' $productFiles /dev/null | awk -v outside="$outside" -v devserver="$devserver" '
BEGIN {
  n = split(outside, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") fromTests[list[i]] = 1
  n = split(devserver, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") fromServer[list[i]] = 1
}
{
  file = $0; sub(/:.*/, "", file)
  match($0, /"[^"]+"/); header = substr($0, RSTART + 1, RLENGTH - 2); name = header; sub(/.*\//, "", name)
  if (header ~ /^(\.\.\/)*(tests|tools)\// || (name in fromTests)) { print $0 ": product code includes tests/ or tools/"; bad++ }
  else if ((name in fromServer) && file !~ /^DevServer\// && file != "Classes/Shell/main.cpp") {
    print $0 ": DevServer is included only by the program'"'"'s main and the tests"; bad++
  }
}
END { if (bad) { print bad " include(s) cross the outer folders"; exit 1 } }
' || failed=1
exit ${failed:-0}
