# Sourced by test.sh: starts a private Xvfb server and exports DISPLAY.
# The server stops when the calling shell exits.
start_xvfb() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "test.sh: Xvfb is not installed" >&2
    return 1
  fi
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${QUOBE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  local i
  for i in $(seq 1 200); do
    if [ -s "$fdfile" ]; then
      export DISPLAY=":$(head -n 1 "$fdfile" | tr -d '[:space:]')"
      rm -f "$fdfile"
      export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
      return 0
    fi
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  rm -f "$fdfile"
  echo "test.sh: Xvfb did not start" >&2
  return 1
}
