#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux part of the test command on a machine that has never seen the project: a new Debian
# tree (debootstrap, minimal, from the archive this machine's apt is configured with), a clone
# of the checkout's last commit in it, and `./quorbit.sh linux-tests` run there as root in a
# chroot, as on a new machine. Not part of the test command: run it by hand before changing
# set-up, packages or the tests' environment. Needs root (debootstrap, mounts, chroot).
#   tools/pristine_test.sh      (QUORBIT_PRISTINE: the folder of the tree; default: the
#                                checkout's sibling cache/pristine, made anew each run)
set -euo pipefail

checkout=$(cd "$(dirname "$0")/.." && pwd)
source "$checkout/tools/packages.sh"
root=${QUORBIT_PRISTINE:-$(dirname "$checkout")/cache/pristine}
say() { echo "pristine: $*" >&2; }

[ "$(id -u)" -eq 0 ] || { say "needs root"; exit 1; }
install_missing debootstrap

codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')
# The first Debian archive of the release that apt is configured with, in either format.
mirror=$(
  {
    awk -v rel="$codename" '$1 == "deb" {
      i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      if ($(i + 1) == rel) print $i }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
    awk -v rel="$codename" 'BEGIN { RS = "" } /Types:[^\n]*deb( |\n|$)/ {
      uri = ""; ok = 0; n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^URIs:/) { sub(/^URIs:[[:space:]]*/, "", lines[i]); split(lines[i], u, " "); uri = u[1] }
        if (lines[i] ~ /^Suites:/ && (" " lines[i] " ") ~ (" " rel " ")) ok = 1
      }
      if (ok && uri != "") print uri }' /etc/apt/sources.list.d/*.sources 2>/dev/null
  } | head -n 1
)
[ -n "$mirror" ] || { say "found no Debian archive for $codename in the apt configuration"; exit 1; }

start=$(date +%s)
elapsed() { echo "$(($(date +%s) - start)) s"; }

rm -rf "$root"
mkdir -p "$root"
say "a minimal $codename tree in $root"
debootstrap --variant=minbase --include=git,ca-certificates "$codename" "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -n 20 "$root.log" >&2; say "debootstrap failed"; exit 1; }
# The machine's own apt sources (its suites, security and updates included), nothing else of it.
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && cp "$f" "$root$f"
done
git clone --quiet --no-local "$checkout" "$root/work/main"
say "tree ready after $(elapsed)"

# In a mount namespace of its own: the mounts go with it, however it ends.
status=0
unshare --mount --propagation private bash -c '
  set -euo pipefail
  root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/tmp"
  mount -t tmpfs tmpfs "$root/run"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    TERM=dumb bash -c "cd /work/main && ./quorbit.sh linux-tests"
' _ "$root" || status=$?
say "the Linux tests in the new tree ended with status $status after $(elapsed)"
exit "$status"
