#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, test and run. Safe to run again: it only
# calls apt-get when a package is missing.
set -euo pipefail

BUILD_PKGS=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools
  libgl-dev libcups2-dev libsqlite3-dev sqlite3 unixodbc unixodbc-dev libsqliteodbc libpq-dev libmariadb-dev)
FONT_PKGS=(fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei fonts-noto-cjk)
L10N_PKGS=(qt6-translations-l10n)  # Qt's own dialogs and buttons in Chinese
TEST_PKGS=(libgtest-dev libgmock-dev googletest libbenchmark-dev time poppler-utils odbc-postgresql postgresql locales
  mariadb-server mariadb-client libmariadb-dev odbc-mariadb
  cups cups-client cups-bsd xvfb xauth imagemagick clang libclang-rt-14-dev clang-tidy python3
  ghostscript dpkg-dev fakeroot file lintian)
# The Qt Designer plugin (Designer's CMake package needs the OpenGL widgets) and the Qt SQL drivers
# the Qt SQL result set is tested on.
# Packaging (scripts/package.sh): CPack's dependency scan and file types, and lintian.
PACKAGE_PKGS=(dpkg-dev file fakeroot lintian)
DESIGNER_PKGS=(qt6-tools-dev libqt6opengl6-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql
  libqt6sql6-odbc)

want=("${BUILD_PKGS[@]}" "${FONT_PKGS[@]}" "${L10N_PKGS[@]}")
want+=("${DESIGNER_PKGS[@]}")
[[ "${1:-}" == "--test" ]] && want+=("${TEST_PKGS[@]}" "${PACKAGE_PKGS[@]}")
[[ "${1:-}" == "--package" ]] && want+=("${PACKAGE_PKGS[@]}")

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The SQLite ODBC driver registers itself; make sure the "SQLite3" name exists for DSN-less use.
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n' \
    | $SUDO odbcinst -i -d -r >/dev/null
fi

# The users' own locale: the suite runs the command-line and print tests under zh_CN.UTF-8 too.
if [[ "${1:-}" == "--test" ]] && ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf8'; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
