# Shared locations for the scripts; sourced, not run.
FRAMIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Dependencies built once per machine and reused by later runs and clones.
export FRAMIX_DEPS=${FRAMIX_DEPS:-/var/cache/framix}
# The prefix the Windows tests run in: headless (Wine's null graphics driver).
export WINEPREFIX=${FRAMIX_WINEPREFIX:-$FRAMIX_DEPS/wine-test}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine creates Unix file names in the locale's character set: without a UTF-8 locale (a
# bare environment has none) names in other scripts cannot be written at all.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *.UTF-8 | *.utf8 | *.UTF8 | *.utf-8) ;;
  *) if [ -z "${LC_ALL:-}${LC_CTYPE:-}" ]; then export LANG=C.UTF-8; fi ;;
esac
