#!/usr/bin/env bash
# Makes the Debian package of a finished build and checks it the way a user
# meets it: its name and dependencies, which this machine must satisfy, and
# what Debian's package checker says of it; then
# dpkg installs it into a fresh root of the test's own, the installed program
# starts in the current display and quits, and dpkg removes it again. Nothing
# outside the test's temporary folder changes, so the test can run on any
# machine, as root or not.
#   package_test.sh BUILD_DIR VERSION SMOKE_TEST [LINTIAN_TAGS_ALLOWED]
set -euo pipefail
build=$1
version=$2
smoke=$3
allowed=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
run() { # run LOG COMMAND...: quiet unless it fails
  local log=$work/$1; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "$*"; }
}

run cpack.log cpack --config "$build/CPackConfig.cmake" -B "$work/out"
deb=$work/out/koevra_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || fail "no package $(basename "$deb"); made: $(ls "$work/out")"

# The libraries come from the binary; the font and the icon theme are named.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in 'libc6 ' 'libwx_gtk3u_core-3.2|libwxgtk3.2' 'libsdl2' \
              'fonts-motoya-l-cedar | fonts-japanese-gothic' 'adwaita-icon-theme'; do
  grep -q -E -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
printf 'Source: koevra\n' >"$work/control"
run deps.log dpkg-checkbuilddeps -d "$depends" "$work/control"

# As a packager judges it: no error or warning of Debian's package checker,
# where it is installed.
if command -v lintian >/dev/null; then
  run lintian.log lintian --fail-on error,warning ${allowed:+--suppress-tags "$allowed"} "$deb"
fi

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The fresh root's own database knows none of the libraries; they were
# checked against this machine's above.
dpkg_root() { dpkg --root="$root" --force-not-root --force-depends "$@"; }
run install.log dpkg_root --install "$deb"
for file in usr/bin/koevra usr/share/man/man1/koevra.1.gz usr/share/doc/koevra/changelog.gz \
            usr/share/applications/koevra.desktop \
            usr/share/metainfo/org.koevra.Koevra.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/koevra.svg usr/share/doc/koevra/copyright; do
  [[ -f "$root/$file" ]] || fail "not installed: /$file"
done

"$smoke" "$root/usr/bin/koevra" || fail "the installed program did not start and quit"

run remove.log dpkg_root --purge koevra
[[ ! -e "$root/usr/bin/koevra" ]] || fail "the program is still there after removal"
