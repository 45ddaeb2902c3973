#!/usr/bin/env bash
# Runs the README's walk for vendors (the ```sh blocks of its section "For
# vendors") and checks the outputs that its comments promise. The walk's
# values become those of this build, so its launcher is the one built here:
# the build step reconfigures this build with its own values and builds
# nothing new; files go to a scratch directory, the service to a free port.
#   tests/server/readme-walk.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
id=$(cached LUMBRIX_APP_ID)
key=$(cached LUMBRIX_APP_KEY)
address=$(cached LUMBRIX_BASE_ADDRESS)
version=$(cached LUMBRIX_VERSION)
# A port that nothing answers on now.
for _ in $(seq 50); do
  port=$((20000 + RANDOM % 40000))
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
done

# The blocks of the section, in order: from its heading to the next one.
awk '/^## /{on=0} /^## For vendors/{on=1} on && /^```sh$/{block=1; next} block && /^```$/{block=0} block' \
  "$source_dir/README.md" >"$work/walk.raw"
grep -q 'lumbrix-snapshot' "$work/walk.raw" || { echo "FAIL: no walk found in README.md"; exit 1; }

sed -e "s#build-acme/\(server\|tools\|launcher\)/#$build/\1/#g" -e "s#build-acme/#$work/#g" -e "s#build-acme#$build#g" \
    -e "s#acme-notes#$id#g" -e "s#Ac3mE9notes4Key7Ac3mE9notes4Key7Ac3mE9no#$key#g" \
    -e "s#http://127.0.0.1:18900/#$address#g" -e "s#\b2\.0\b#$version#g" \
    -e "s#--listen 127.0.0.1:18900#--listen 127.0.0.1:$port#g" \
    -e "s#lumbrix-snapshot --out#lumbrix-snapshot --service http://127.0.0.1:$port/ --out#g" \
    -e "s#^cmake -S \. #cmake -S $source_dir #" \
    "$work/walk.raw" >"$work/walk.sh"

# What the comments promise, in the order the commands print it.
expected=$(grep -o '# .*$' "$work/walk.sh" | sed 's/^# //' | grep -v '^\.\.\.')
(cd "$work" && bash -euo pipefail walk.sh >"$work/out" 2>"$work/err") || {
  echo "FAIL: the walk stopped"; tail -n 20 "$work/out" "$work/err"; exit 1
}
while IFS= read -r line; do
  grep -qF -- "$line" "$work/out" || { echo "FAIL: the walk did not print: $line"; cat "$work/out"; exit 1; }
done <<<"$expected"
grep -q " 200 id=$id answered" "$work/service.log" || { echo "FAIL: no answered request in the log"; exit 1; }
echo "README walk: every step ran and showed what it says"
