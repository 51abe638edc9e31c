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

# The program asks for "MS Shell Dlg 2", which Windows and Wine both map to Tahoma. Wine
# draws captions in another face with wider letters when no Tahoma is installed, and this
# Wine does not look in the folder where Debian's fonts-wine puts its Tahoma: each prefix
# gets a copy in its own Fonts folder, where Wine loads every font it finds. Windows draws
# the characters Tahoma lacks (the status bar's arrow) from Segoe UI Symbol, which Tahoma
# links to; here DejaVu Sans takes that part.
framix_prefix_fonts() {
  local prefix=$1 fonts="$1/drive_c/windows/Fonts" face
  mkdir -p "$fonts"
  for face in tahoma.ttf tahomabd.ttf; do
    cmp -s "/usr/share/wine/fonts/$face" "$fonts/$face" || cp "/usr/share/wine/fonts/$face" "$fonts/$face"
  done
  if ! grep -q '^"Tahoma"=str(7):"DejaVuSans.ttf' "$prefix/system.reg" 2>/dev/null; then
    WINEPREFIX=$prefix wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v Tahoma /t REG_MULTI_SZ /d 'DejaVuSans.ttf,DejaVu Sans' /f >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
  fi
}
