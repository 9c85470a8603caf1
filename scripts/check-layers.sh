#!/usr/bin/env bash
# Fails on an include that breaks the layers of cmake/Layers.txt: a layer may include its own headers and those
# of the layers it builds on (and theirs), never another's. Headers are spelled with their folder
# ("UIKit/UIView.h", "Community/Feeds/X.h"); an include relative to the including file ("X.h", "../Home/X.h")
# counts for the folder it lands in. Source files under Platform/ or Classes/ outside every layer fail as well.
#   scripts/check-layers.sh [root]     (default: the repository holding this script)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

files=$(find Platform Classes -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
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
  if (from == "") next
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
' cmake/Layers.txt <(printf '%s\n' "$includes")
