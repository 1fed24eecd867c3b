#!/usr/bin/env bash
# Start-up time and weight of the calculator window beside two desktop calculators and a bare Qt
# window of the same shape, all under one Xvfb in one run: ROUNDS rounds, the order rotated each
# round, medians per program. galculator and speedcrunch serve only as a yardstick here: installed
# when missing, needed by nothing else.
#
#   bash bench/startup_bench.sh [ROUNDS]        (TALLIX_BUILD_DIR: the build directory, default build)
set -euo pipefail

rounds=${1:-9}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLIX_BUILD_DIR:-$root/build}

missing=()
command -v galculator >/dev/null || missing+=(galculator)
command -v speedcrunch >/dev/null || missing+=(speedcrunch)
[[ -e /usr/include/X11/extensions/XTest.h ]] || missing+=(libxtst-dev)
command -v Xvfb >/dev/null || missing+=(xvfb)
if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 --target tallix bare_window startup_probe >/dev/null
probe=$build/bench/startup_probe

work=$(mktemp -d)
display_fd=$work/display
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor given.
exec {fd}>"$display_fd"
Xvfb -displayfd "$fd" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 100); do [[ -s $display_fd ]] && break; sleep 0.05; done
[[ -s $display_fd ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$display_fd")
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
# No accessibility bus under Xvfb: GTK would otherwise wait for one.
export NO_AT_BRIDGE=1

names=(tallix galculator speedcrunch bare_qt)
command_of() {
    case $1 in
        tallix) echo "$build/bin/tallix" ;;
        galculator) echo galculator ;;
        speedcrunch) echo speedcrunch ;;
        bare_qt) echo "$build/bench/bare_window" ;;
    esac
}

# Each run starts from an empty home and session, so no run sees another's settings.
run_one() {
    local name=$1 home status=0
    home=$(mktemp -d -p "$work")
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run" "$home/session"
    chmod 700 "$home/run"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
        XDG_RUNTIME_DIR=$home/run TALLIX_SESSION_DIR=$home/session "$probe" "$(command_of "$name")" </dev/null 2>>"$work/probe.log" || status=$?
    rm -rf "$home"
    return "$status"
}

# One untimed start of each first, so every program is read from the page cache alike.
for name in "${names[@]}"; do run_one "$name" >/dev/null || true; done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 0; r < rounds; ++r)); do
    for ((i = 0; i < ${#names[@]}; ++i)); do
        name=${names[(i + r) % ${#names[@]}]}
        if line=$(run_one "$name"); then
            echo "$name $line" >>"$work/results"
        else
            echo "round $((r + 1)): $name failed: $(tail -n1 "$work/probe.log")" >&2
        fi
    done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "| program | mapped (median) | takes a key (median) | VmHWM 2 s later (median) | runs |"
echo "|---|---|---|---|---|"
for name in "${names[@]}"; do
    awk -v n="$name" '
        function median(a, k,   i, j, t) {
            for (i = 2; i <= k; ++i) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; --j) a[j + 1] = a[j]; a[j + 1] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        $1 == n { ++k; m[k] = $2; r[k] = $3; h[k] = $4 }
        END {
            if (k == 0) { printf "| %s | failed | | | 0 |\n", n; exit }
            printf "| %s | %.0f ms | %.0f ms | %.1f MiB | %d |\n", n, median(m, k), median(r, k), median(h, k) / 1024, k
        }' "$work/results"
done
