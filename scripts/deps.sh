# Installs the Debian packages the build needs, when any is missing.
# Sourced by scripts/run, scripts/test and scripts/fuzz; a script that needs more sets
# WK_EXTRA_PACKAGES before sourcing this.
WK_PACKAGES="build-essential cmake pkg-config libsdl2-dev libdumb1-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev ${WK_EXTRA_PACKAGES:-}"
wk_install_deps() {
  local missing="" p
  # One query for all: a run with everything installed must start at once.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $WK_PACKAGES 2>/dev/null || true)
  for p in $WK_PACKAGES; do
    [[ $'\n'"$installed"$'\n' == *$'\n'"$p installed"$'\n'* ]] || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
      command -v sudo >/dev/null || {
        echo "Not root and no sudo: install these as root:$missing" >&2
        return 1
      }
      sudo="sudo"
    fi
    # dpkg wants the system directories on PATH, which a user's PATH may lack; another
    # install (such as the automatic updates after boot) may hold the lock for a while.
    $sudo env PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin" \
      DEBIAN_FRONTEND=noninteractive sh -c \
      'apt-get -o DPkg::Lock::Timeout=600 update -qq &&
       apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$@"' apt-get $missing
  fi
}
