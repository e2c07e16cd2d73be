#!/usr/bin/env bash
# Writes pictures of the cross-promotion playing in its three kinds of slot (main menu, win
# popup, level-list footer) at 720 x 1280, from headless runs of the built game against a
# loopback HTTPS server that this script starts (python3's http.server with a certificate made
# here by openssl; the game is told to trust only that certificate):
#   bash scripts/cross_promo_screenshots.sh OUT_DIR
# gives OUT_DIR/cross_{menu,win_popup,level_list}.png. The promoted game's video is the test
# video tests/fixtures/video/promo_test.mp4. Builds nothing: it runs build/release/src/vantrel,
# or the executable named by $VANTREL.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: bash scripts/cross_promo_screenshots.sh OUT_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
vantrel="${VANTREL:-$root/build/release/src/vantrel}"
[ -x "$vantrel" ] || { echo "cross_promo_screenshots: no game at $vantrel" >&2; exit 1; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
work="$(mktemp -d)"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cp "$root/tests/fixtures/video/promo_test.mp4" "$work/promo.mp4"

# The server picks a free port and writes it to $work/port; it serves /config.json (the remote
# configuration) and /promo.mp4.
python3 - "$work" <<'PY' &
import http.server, json, os, ssl, sys
work = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_GET(self):
        port = self.server.server_address[1]
        if self.path == "/config.json":
            body = json.dumps({"ad_inhouse": "4-https://127.0.0.1:%d/promo.mp4-https://example.org/ropes-Rope Rescue" % port,
                               "welcome_text": "hello"}).encode()
            kind = "application/json"
        elif self.path == "/promo.mp4":
            body = open(os.path.join(work, "promo.mp4"), "rb").read()
            kind = "video/mp4"
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(work, "cert.pem"), os.path.join(work, "key.pem"))
server.socket = context.wrap_socket(server.socket, server_side=True)
open(os.path.join(work, "port.tmp"), "w").write(str(server.server_address[1]))
os.rename(os.path.join(work, "port.tmp"), os.path.join(work, "port"))
server.serve_forever()
PY
server_pid=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
port="$(cat "$work/port")"

data="$work/data"
run() {  # ARGS...
  if ! "$vantrel" --headless --data-dir "$data" --size 720x1280 --log \
      --set "services.remoteConfigUrl=https://127.0.0.1:$port/config.json" \
      --set "services.httpCaFile=$work/cert.pem" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "cross_promo_screenshots: the game failed ($*)" >&2
    exit 1
  fi
}

# First run (straight into level 1): the configuration arrives and the video is downloaded.
run --seconds 200
grep -q "File Saved!" "$work/log" || { cat "$work/log" >&2; echo "cross_promo_screenshots: the video was not saved" >&2; exit 1; }

# The menu: its slot is shown 0.5 s after start, the TV pops in 0.5 s later.
run --seconds 30 --screenshot "28:$out/cross_menu.png"

# The win popup: level 1 won with its own solution; the slot follows the buttons.
python3 - "$root/content/levels/Level_1.json" "$work/win.json" <<'PY'
import json, re, sys
level = json.loads(re.sub(r'^\s*//.*$', '', open(sys.argv[1]).read(), flags=re.M))
end = max(a["t"] + a.get("duration", 0.0) for a in level["solution"])
actions = level["solution"] + [{"t": end + 0.1, "action": "wait", "path": "Main/Canvas/WinPopup", "timeout": 20},
                               {"t": end + 3.0, "action": "screenshot", "file": sys.argv[2] + ".png"}]
json.dump(actions, open(sys.argv[2], "w"))
PY
run --level 1 --script "$work/win.json"
mv "$work/win.json.png" "$out/cross_win_popup.png"

# The level list scrolled to its end, where the footer cell holds the slot.
python3 - "$work/list.json" <<'PY'
import json, sys
actions = [{"t": 1.0, "action": "click", "path": "Main/Menu/MenuCanvas/LevelList"}]
t = 2.2
for _ in range(14):
    actions.append({"t": t, "action": "drag", "space": "screen", "points": [[360, 300], [360, 1100]], "duration": 0.12})
    t += 0.3
actions.append({"t": t + 2.0, "action": "screenshot", "file": sys.argv[1] + ".png"})
json.dump(actions, open(sys.argv[1], "w"))
PY
run --script "$work/list.json"
mv "$work/list.json.png" "$out/cross_level_list.png"
echo "cross_promo_screenshots: wrote $out/cross_menu.png, cross_win_popup.png, cross_level_list.png"
