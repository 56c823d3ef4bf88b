# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Private X servers, a window manager and a session and accessibility bus of
# their own, for the end-to-end tests, the benchmarks and the leak check.
# Source it after setting $work (a scratch folder it removes at exit) and, if
# wanted, screen_w and screen_h; everything it starts ends at exit.

screen_w=${screen_w:-1280}
screen_h=${screen_h:-1024}
started=()

# Ends what this script started, the game first, each with a bounded wait.
cleanup() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

X() { timeout 20 "$@"; }

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds; false if it
# never did, or at once if it answers 2 (no point in waiting).
wait_for() {
    local deadline=$((SECONDS + $1)) rc
    shift
    while :; do
        "$@"
        rc=$?
        [ $rc -eq 0 ] && return 0
        [ $rc -eq 2 ] && return 1
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# Starts an X server on the first free display from VELTARIN_FIRST_DISPLAY on
# (150 unless set, so that two people's runs on one machine can keep apart)
# and sets DISPLAY. Xvfb writes its display number to the given descriptor
# once it listens, so a number taken meanwhile by another run shows as a
# server that ended instead.
start_x() {
    local n=${VELTARIN_FIRST_DISPLAY:-150} ready=$work/xready.$RANDOM pid answer
    local last=$((n + 250))
    while [ $n -lt $last ]; do
        if [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; then
            n=$((n + 1))
            continue
        fi
        : >"$ready"
        Xvfb :$n -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp -displayfd 3 3>"$ready" >/dev/null 2>&1 &
        pid=$!
        started+=("$pid")
        for _ in $(seq 100); do
            if [ -s "$ready" ]; then
                # Listening is not yet answering: a client that came at once
                # was seen turned away on a loaded machine. The server is
                # taken once it answers one, if only to refuse it (a server
                # that wants a cookie).
                for _ in $(seq 50); do
                    if answer=$(DISPLAY=:$n timeout 5 xprop -root -len 0 2>&1 >/dev/null) \
                        || [[ $answer == *"Authorization required"* ]]; then
                        export DISPLAY=:$n
                        return 0
                    fi
                    kill -0 "$pid" 2>/dev/null || break
                    sleep 0.1
                done
                break
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        n=$((n + 1))
    done
    return 1
}

wm_running() { X xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A window manager (openbox or another) is up once it has claimed the screen;
# 2 (stop waiting) if it ended.
wm_up() {
    kill -0 "$1" 2>/dev/null || return 2
    wm_running
}

# start_wm COMMAND...: starts a window manager, and once more if it ended or
# never claimed the screen (seen on a loaded machine, for openbox and for the
# tests' own); if it never came up, what it said goes to stderr.
start_wm() {
    local log=$work/wm.$RANDOM.log pid
    for _ in 1 2 3; do
        "$@" >>"$log" 2>&1 &
        pid=$!
        started+=("$pid")
        wait_for 20 wm_up "$pid" && return 0
        kill "$pid" 2>/dev/null
    done
    { echo "$1 on $DISPLAY said:"; tail -n 20 "$log"; } >&2
    return 1
}
start_openbox() { start_wm openbox --sm-disable; }

# A session bus of our own (start_session_bus), and on it
# (start_accessibility_bus) the accessibility bus that screen readers listen
# to, switched on as a screen reader switches it on; programs started
# afterwards find both.
start_session_bus() {
    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null) || return 1
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$address")
    started+=("$(sed -n 2p <<<"$address")")
}
a11y_bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
start_accessibility_bus() {
    start_session_bus || return 1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    started+=("$!")
    wait_for 20 a11y_bus_up || return 1
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
}

