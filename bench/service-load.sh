#!/usr/bin/env bash
# Requests per second and worst latency of the reference service under wrk on
# loopback, beside its anchor: nginx serving a static file of the answer's
# size to the same POST (when nginx is installed). Goals: the service at
# least 0.8 times nginx's requests per second, its worst latency under 50 ms.
# The two take turns in ROUNDS rounds of SECONDS each, so that both see the
# same machine; each round's ratio is printed, then their median.
#   bench/service-load.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-4}
rounds=${3:-5}
service="$build/server/lumbrix-service"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for_port() { for _ in $(seq 50); do (echo >/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0; sleep 0.1; done; return 1; }

"$service" admin --db "$work/load.db" init --demo
port=$(free_port)
"$service" serve --db "$work/load.db" --listen "127.0.0.1:$port" 2>/dev/null &
pids+=($!)
wait_for_port "$port" || { echo "service-load: the service did not start" >&2; exit 1; }
path=/index.php/api/Software/getInfo
body=$("$service" admin --db "$work/load.db" request-body --id 3)

# wrk posts the launcher's request and reports rate, worst latency and the
# answers that were not 200.
cat > "$work/post.lua" <<LUA
wrk.method = "POST"
wrk.body = "$body"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
done = function(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("FIGURES %.0f %.1f %d %d %.2f\n", summary.requests / (summary.duration / 1e6),
    latency.max / 1000, e.status, e.connect + e.read + e.write + e.timeout, latency:percentile(99) / 1000))
end
LUA
# CPU time (user + system, in clock ticks) of the given processes.
cpu_ticks() { local t=0 p; for p in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done; echo "$t"; }
# Runs wrk against port $1 while measuring the CPU of processes $2...; prints
# "FIGURES rate worst non-200 errors p99" and the CPU microseconds per request,
# which other load on the machine disturbs less than the rate.
load() {
  local port=$1; shift
  local before after
  before=$(cpu_ticks "$@")
  wrk -t2 -c32 -d"${seconds}s" -s "$work/post.lua" "http://127.0.0.1:$port$path" | tee "$work/wrk.out" >&2
  after=$(cpu_ticks "$@")
  local requests
  requests=$(awk '/requests in/ {print $1}' "$work/wrk.out")
  echo "$(grep '^FIGURES' "$work/wrk.out") $(((after - before) * 1000000 / $(getconf CLK_TCK) / requests))"
}

nginx=$(command -v nginx || true)
[ -x /usr/sbin/nginx ] && nginx=/usr/sbin/nginx
if [ -z "$nginx" ]; then
  read -r _ rate worst bad errors p99 cpu < <(load "$port" "${pids[0]}")
  printf 'service          %8s req/s  worst %7s ms  p99 %6s ms  CPU %3s us/request  non-200 %s  socket errors %s\n' \
    "$rate" "$worst" "$p99" "$cpu" "$bad" "$errors"
  echo "anchor: nginx is not installed (scripts/install-deps installs it); no ratio"
  exit 0
fi
# The anchor: a static file as large as the service's answer, served to the
# same POST (nginx answers a POST to a static file with 405 unless told).
answer_size=$(curl -s --data-binary "$body" "http://127.0.0.1:$port$path" | wc -c)
mkdir -p "$work/www/index.php/api/Software" "$work/nginx"
chmod a+rx "$work"  # nginx's workers run as an unprivileged user
head -c "$answer_size" /dev/zero | tr '\0' 'a' > "$work/www$path"
anchor_port=$(free_port)
cat > "$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log $work/nginx/access.log combined buffer=64k;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  keepalive_requests 1000000;
  default_type text/plain;
  server {
    listen 127.0.0.1:$anchor_port;
    root $work/www;
    location / { error_page 405 =200 \$uri; }
  }
}
CONF
"$nginx" -p "$work/nginx" -c "$work/nginx.conf" -e "$work/nginx/error.log" -g 'daemon off;' &
pids+=($!)
wait_for_port "$anchor_port" || { echo "service-load: nginx did not start" >&2; exit 1; }

say() { printf '%-16s %8s req/s  worst %7s ms  p99 %6s ms  CPU %3s us/request  non-200 %s  socket errors %s\n' "$@"; }
ratios=() worsts=() anchor_worsts=()
for round in $(seq "$rounds"); do
  echo "== round $round: lumbrix-service, then nginx static file of $answer_size bytes; wrk -t2 -c32 -d${seconds}s, POST" >&2
  read -r _ rate worst bad errors p99 cpu < <(load "$port" "${pids[0]}")
  say service "$rate" "$worst" "$p99" "$cpu" "$bad" "$errors"
  # nginx answers in its worker processes, the master's children.
  read -r _ anchor_rate anchor_worst anchor_bad anchor_errors anchor_p99 anchor_cpu < <(load "$anchor_port" $(pgrep -P "${pids[1]}"))
  say "nginx static" "$anchor_rate" "$anchor_worst" "$anchor_p99" "$anchor_cpu" "$anchor_bad" "$anchor_errors"
  ratios+=("$(awk -v s="$rate" -v a="$anchor_rate" 'BEGIN { printf "%.2f", s / a }')")
  worsts+=("$worst")
  anchor_worsts+=("$anchor_worst")
  awk -v s="$rate" -v a="$anchor_rate" -v c="$cpu" -v ac="$anchor_cpu" \
    'BEGIN { printf "service / nginx  %8.2f x req/s, %.1f x CPU per request\n", s / a, (ac > 0 ? c / ac : 0) }'
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf 'median of %s rounds: service / nginx %s x req/s (goal >= 0.8); service worst %s ms, median %s ms (goal < 50; nginx: worst %s ms, median %s ms)\n' \
  "$rounds" "$(median "${ratios[@]}")" "$(printf '%s\n' "${worsts[@]}" | sort -g | tail -1)" "$(median "${worsts[@]}")" \
  "$(printf '%s\n' "${anchor_worsts[@]}" | sort -g | tail -1)" "$(median "${anchor_worsts[@]}")"
