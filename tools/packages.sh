# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the set-up scripts: Debian packages, installed where missing (apt-get, as root or
# through sudo). Messages go to standard error, so a script's output stays its own.
#   install_missing PACKAGE...   installs those not installed yet
#   apt_update                   apt-get update, once; apt_updated=0 asks for it again

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

apt_updated=0
apt_update() {
  [ "$apt_updated" -eq 1 ] && return 0
  "${sudo[@]}" apt-get update >&2
  apt_updated=1
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  apt_update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >&2
}
