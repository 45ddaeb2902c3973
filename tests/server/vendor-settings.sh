#!/usr/bin/env bash
# The configure-time checks of the vendor's settings: each bad value stops
# with a message naming its variable; good values pass.
#   tests/server/vendor-settings.sh SOURCE_DIR
set -uo pipefail
check="$1/cmake/VendorSettings.cmake"
good=(-DLUMBRIX_APP_ID=3 -DLUMBRIX_APP_KEY=Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T
      -DLUMBRIX_BASE_ADDRESS=https://apps.example.test/info/ -DLUMBRIX_VERSION=2.0.1 -DLUMBRIX_SERVICE_PORT=18803)
failures=0

expect() {  # expect OK|VARIABLE -DNAME=VALUE...
  local want=$1; shift
  local out status
  out=$(cmake "${good[@]}" "$@" -P "$check" 2>&1); status=$?
  if [ "$want" = OK ]; then
    [ $status -eq 0 ] || { echo "FAIL: $* refused: $out"; failures=$((failures + 1)); }
  elif [ $status -eq 0 ] || ! grep -q "$want" <<<"$out"; then
    echo "FAIL: $* should stop naming $want (exit $status): $out"; failures=$((failures + 1))
  fi
}

expect OK
expect OK -DLUMBRIX_BASE_ADDRESS=http://127.0.0.1:18803/
expect LUMBRIX_VERSION '-DLUMBRIX_VERSION=1"0'
expect LUMBRIX_VERSION '-DLUMBRIX_VERSION=1\0'
expect LUMBRIX_APP_ID '-DLUMBRIX_APP_ID=a"b'
expect LUMBRIX_APP_ID -DLUMBRIX_APP_ID=
expect LUMBRIX_APP_KEY -DLUMBRIX_APP_KEY=short
expect LUMBRIX_APP_KEY -DLUMBRIX_APP_KEY=Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4-
expect LUMBRIX_BASE_ADDRESS -DLUMBRIX_BASE_ADDRESS=http://127.0.0.1:18803
expect LUMBRIX_BASE_ADDRESS -DLUMBRIX_BASE_ADDRESS=ftp://127.0.0.1/
expect LUMBRIX_BASE_ADDRESS '-DLUMBRIX_BASE_ADDRESS=http://a/"x/'
expect LUMBRIX_SERVICE_PORT -DLUMBRIX_SERVICE_PORT=99999
[ $failures -eq 0 ] && echo "vendor settings: all cases as expected"
exit $failures
