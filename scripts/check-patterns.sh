#!/usr/bin/env bash
# Fails on the hand-written forms that the shared helpers replace, so that they do not grow back:
#   - a raw self cast to a weak or shared pointer (weakSelf/sharedSelf of Foundation/WeakSelf.h do that);
#   - a shared_ptr<bool> "alive" token (a WeakPtrFactory or a held Subscription does that);
#   - `this` captured by a delayed call or timer that outlives its object (dispatchAfter, NSTimer); a task held
#     in a Subscription member ends with its object and may capture `this`;
#   - a destructor that cancels or invalidates by hand (hold a Subscription instead);
#   - a screen's own toast() (VLToast, or the screen's VLRequestSender);
#   - the network-failure text outside VLToast::kNetworkFailure, and a bare 0.375 toast offset.
# Comment lines are not checked. Prints each offending line and exits non-zero when there is one.
#   scripts/check-patterns.sh [folder...]     (default: Classes Platform)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(Classes Platform)

files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ -z "$files" ] && exit 0

# shellcheck disable=SC2086
awk '
function report(why) { print FILENAME ":" FNR ": " why ": " trimmed; bad++ }
FNR == 1 { inDestructor = 0; ownFile = FILENAME }
{
  trimmed = $0; sub(/^[[:space:]]+/, "", trimmed)
  if (trimmed ~ /^\/\// || trimmed ~ /^\*/ || trimmed ~ /^\/\*/) next
  if (FILENAME !~ /Foundation\/WeakSelf\.h$/) {
    if ($0 ~ /std::weak_ptr<[^>]*>[[:space:]]+[A-Za-z_0-9]+[[:space:]]*=.*weak_from_this\(\)/) report("raw weak self cast, use weakSelf(this)")
    if ($0 ~ /static_pointer_cast<[^>]*>\((this->)?shared_from_this\(\)\)/) report("raw self cast, use sharedSelf(this)")
  }
  if ($0 ~ /shared_ptr<bool>[[:space:]]*[A-Za-z_0-9]*alive/) report("alive token, use a WeakPtrFactory or a held Subscription")
  if ($0 ~ /(dispatchAfter|scheduledTimer|NSTimer::timer)\(/ && $0 ~ /\[(&, *)?this[],]/) report("this captured by a delayed call or timer that can outlive it")
  if ($0 ~ /::~[A-Za-z_0-9]+\(\)/ && $0 !~ /= *default/) inDestructor = 1
  if (inDestructor) {
    if ($0 ~ /(cancel|invalidate|removeObserver)[A-Za-z]*\(/) report("destructor that cancels by hand, hold a Subscription")
    if ($0 ~ /^}/ || ($0 ~ /::~/ && $0 ~ /}[[:space:]]*$/)) inDestructor = 0
  }
  if (FILENAME ~ /\.cpp$/ && FILENAME !~ /Other\/VLRequestSender\.cpp$/ && $0 ~ /^[A-Za-z].*::toast\([^)]*\)[[:space:]]*(const[[:space:]]*)?\{/) report("screen-local toast(), use VLToast or the screen'"'"'s VLRequestSender")
  if (FILENAME !~ /Other\/VLToast\.h$/) {
    if ($0 ~ /"请检查网络设置"/) report("network-failure text, use VLToast::kNetworkFailure")
    if ($0 ~ /0\.375/ && tolower($0) ~ /toast|hud|offset|factor/) report("bare toast offset, use VLToast::kOffset")
  }
}
END { if (bad) { print bad " old form(s) found"; exit 1 } }
' $files
