# Installs the Debian packages the build needs, when any is missing.
# Sourced by scripts/run, scripts/test and scripts/fuzz.
WK_PACKAGES="build-essential cmake pkg-config libsdl2-dev libdumb1-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev $WK_EXTRA_PACKAGES"
wk_install_deps() {
  local missing=""
  for p in $WK_PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
  fi
}
