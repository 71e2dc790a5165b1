# Sourced by the test scripts: a private X server (Xvfb) with a small window manager (openbox)
# for the tests that need a real display. start_xserver exports DISPLAY; stop_xserver ends both.
xserver_pids=()

start_xserver() {
  local display
  for display in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      break
    fi
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xserver_pids+=($!)
  local tries=0
  until [ -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      echo "Xvfb did not start on :$display" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$display"
  openbox >/dev/null 2>&1 &
  xserver_pids+=($!)
}

stop_xserver() {
  local pid
  for pid in "${xserver_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
