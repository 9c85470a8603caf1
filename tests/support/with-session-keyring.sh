#!/bin/sh
# Runs a test program inside a private D-Bus session with an unlocked gnome-keyring of its own (in a temporary
# data folder), so that the keychain's cases run against a real secret service. No display is handed on, so that
# a keyring's prompt is shown to nobody and fails. Exit 77 (skipped) where the tools are missing. With --locked the
# session starts no keyring: the first call starts gnome-keyring on demand, locked, and no display is there to ask
# for its password. With --silent no keyring is started either, and the program is told (VORLA_KEYRING_CASE=silent)
# to take the secret service's name itself and never answer; with --prompting it is told to take the name and
# answer as a keyring whose store takes a prompt.
mode=unlocked
case "$1" in
  --locked) mode=locked; shift ;;
  --silent) mode=silent; shift ;;
  --prompting) mode=prompting; shift ;;
esac
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "skipped: dbus-run-session and gnome-keyring-daemon are needed for a session keyring"
  exit 77
fi
data=$(mktemp -d) || exit 1
trap 'rm -rf "$data"' EXIT
if [ "$mode" = unlocked ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$data" VORLA_EXPECT_KEYRING=1 dbus-run-session -- sh -c \
    'echo keyring-password | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
else
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$data" VORLA_KEYRING_CASE="$mode" dbus-run-session -- "$@"
fi
