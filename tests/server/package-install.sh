#!/usr/bin/env bash
# The install rules and the service's Debian package: `cmake --install`
# puts the three programs and the systemd unit in place, and the package,
# unpacked into a scratch root, runs its lumbrix-service.
#   tests/server/package-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for file in bin/lumbrix bin/lumbrix-service bin/lumbrix-snapshot lib/systemd/system/lumbrix-service.service; do
  [ -e "$scratch/prefix/$file" ] || { echo "FAIL: cmake --install left out $file"; exit 1; }
done

(cd "$build" && cpack -G DEB -D CPACK_COMPONENTS_ALL=service -B "$scratch/packages" >/dev/null)
deb=$(ls "$scratch"/packages/lumbrix-service_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsqlite3 adduser; do
  grep -q "$needed" <<<"$depends" || { echo "FAIL: Depends lacks $needed: $depends"; exit 1; }
done

dpkg-deb -x "$deb" "$scratch/root"
unit="$scratch/root/usr/lib/systemd/system/lumbrix-service.service"
grep -q '^User=lumbrix$' "$unit" || { echo "FAIL: the unit does not run as user lumbrix"; exit 1; }
grep -q '^ExecStart=/usr/bin/lumbrix-service serve --db /var/lib/lumbrix/' "$unit" ||
  { echo "FAIL: the unit does not serve a database under /var/lib/lumbrix"; exit 1; }

service="$scratch/root/usr/bin/lumbrix-service"
"$service" --help | grep -q '^usage: lumbrix-service' || { echo "FAIL: installed --help"; exit 1; }
"$service" admin --db "$scratch/apps.db" init
[ "$("$service" admin --db "$scratch/apps.db" list)" = "" ] || { echo "FAIL: a new database is not empty"; exit 1; }
echo "package: installed lumbrix-service runs"
