#!/usr/bin/env bash
# `make demo` (scripts/demo) when the service's port is taken: a non-zero
# exit naming the cause and the service's last log line, the launcher not run.
#   tests/server/demo-port-taken.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build=$2
service="$build/server/lumbrix-service"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

# Another service holds a free port for the length of the run.
"$service" admin --db "$work/holder.db" init
for _ in $(seq 20); do
  port=$((20000 + RANDOM % 40000))
  "$service" serve --db "$work/holder.db" --listen "127.0.0.1:$port" 2>"$work/holder.log" &
  for _ in $(seq 100); do
    grep -q 'listening on' "$work/holder.log" && break
    kill -0 $! 2>/dev/null || break
    sleep 0.02
  done
  grep -q 'listening on' "$work/holder.log" && break
done

# A build directory of its own for the demo's files, with the real programs.
mkdir -p "$work/demo-build/server"
ln -s "$(cd "$build" && pwd)/server/lumbrix-service" "$work/demo-build/server/lumbrix-service"
out=$(DISPLAY= "$source_dir/scripts/demo" "$work/demo-build" "$port" 2>&1)
status=$?
[ $status -ne 0 ] || { echo "FAIL: demo exited 0 with its port taken: $out"; exit 1; }
grep -q "the service did not start on port $port" <<<"$out" || { echo "FAIL: no cause named: $out"; exit 1; }
grep -q "last log line: lumbrix-service: cannot listen on 127.0.0.1:$port: the port is in use" <<<"$out" ||
  { echo "FAIL: no log line: $out"; exit 1; }
echo "demo: fails as it should with its port taken"
