"""A small DevTools-protocol driver for Debian's Chromium, headless, for the browser tests and the bench.

Chromium runs with a fresh profile and the flags that keep it off the network; every host name but
127.0.0.1 resolves to nothing, so a page under test can reach only the loopback server. The driver
speaks to one page target over python3-websocket: navigate, reload, mouse, touch and key input,
viewport emulation, screenshots, script evaluation, and it keeps every console error and every
request the page made.
"""
import base64
import ctypes
import functools
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIP = 77


class Skip(Exception):
    """A tool the test needs is missing on this machine."""


class Failure(Exception):
    """What the test saw is not what the game must do."""


# The console line the game writes on every scene change.
SCENE_LINE = re.compile(r"\bscene (\d+)\s*$")


def expect(cond, what):
    if not cond:
        raise Failure(what)


def scene(page):
    """The scene the page's game is on, from its console; None before the first."""
    for line in reversed(page.console):
        m = SCENE_LINE.search(line)
        if m:
            return int(m.group(1))
    return None


def wait_scene(page, n, timeout=30, why="", poll=0.05):
    deadline = time.monotonic() + timeout
    while scene(page) != n:
        if time.monotonic() > deadline:
            raise Failure("%sscene %d never came (the game is on %s)" % (why, n, scene(page)))
        page.pump(poll)


def run(main):
    """Runs a test's or bench's main: a missing tool skips (exit 77), a failure exits 1."""
    try:
        main()
    except Skip as e:
        print("SKIP:", e)
        sys.exit(SKIP)
    except Failure as e:
        print("FAIL:", e)
        sys.exit(1)


def find_chromium():
    """The Chromium binary itself (not Debian's wrapper, which adds extensions and flags), or None."""
    for path in ("/usr/lib/chromium/chromium", shutil.which("chromium") or "", shutil.which("chromium-browser") or ""):
        if path and os.access(path, os.X_OK):
            return path
    return None


def need_websocket():
    try:
        import websocket  # noqa: F401
    except ImportError:
        raise Skip("python3-websocket is not installed for " + os.path.realpath(os.sys.executable))


def _die_with_parent():
    # Chromium must not outlive a test that was killed on its time-out.
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)
    except OSError:
        pass


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def end_group(proc, grace=10):
    """Ends a process started in a session of its own, then every process left in its group, and waits
    until none is left: a helper still running could write into a folder about to be removed."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    deadline = time.monotonic() + grace
    while _group_alive(proc.pid) and time.monotonic() < deadline:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        time.sleep(0.05)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".svg": "image/svg+xml",
                             ".json": "application/json", ".mp3": "audio/mpeg", ".m4a": "audio/mp4"})

    def end_headers(self):
        # Each run sees the files as they are now, as a first visit does.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass

    # Every response is counted as it goes out, headers and body: what the network carried.
    def log_request(self, code="-", size="-"):
        self._served = {"time": time.time(), "path": self.path.split("?")[0], "status": code, "bytes": 0}
        with self.server.served_lock:
            self.server.served.append(self._served)

    def flush_headers(self):
        if getattr(self, "_served", None) is not None:
            self._served["bytes"] += sum(len(b) for b in getattr(self, "_headers_buffer", []))
        super().flush_headers()

    def copyfile(self, source, outputfile):
        while True:
            chunk = source.read(65536)
            if not chunk:
                return
            outputfile.write(chunk)
            self._served["bytes"] += len(chunk)


class StaticServer:
    """Serves one folder on 127.0.0.1 at a free port, in a thread of this process. `served` lists
    every response: its time, path, status and the bytes sent."""

    def __init__(self, root):
        handler = functools.partial(_QuietHandler, directory=str(root))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.served = self.served = []
        self.httpd.served_lock = threading.Lock()
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Browser:
    """One headless Chromium with its own profile folder; close() ends it and removes the folder."""

    def __init__(self, width=1280, height=800, preferences=None):
        """PREFERENCES, when given, is the profile's settings as a player would have made them (say,
        every site's storage refused)."""
        need_websocket()
        binary = find_chromium()
        if not binary:
            raise Skip("chromium is not installed")
        self.profile = tempfile.mkdtemp(prefix="pm-chromium-")
        if preferences:
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump(preferences, f)
        args = [binary, "--headless", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
                "--user-data-dir=" + self.profile,
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
                "--disable-default-apps", "--disable-domain-reliability", "--metrics-recording-only",
                "--disable-dev-shm-usage", "--mute-audio", "--autoplay-policy=user-gesture-required",
                # The page takes the device's language from the browser: English, whatever the machine's locale.
                "--lang=en-US", "--accept-lang=en-US",
                # A name that is not loopback finds no address: nothing leaves the machine.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        # Chromium's own temporary files (its singleton socket), and what it keeps beside a profile
        # (crash report settings, caches), go in the profile and go with it.
        env = dict(os.environ)
        for var, sub in (("TMPDIR", "tmp"), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache")):
            env[var] = os.path.join(self.profile, sub)
            os.mkdir(env[var])
        # A group of its own, so that close() can wait for the browser's last helper process.
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                     preexec_fn=_die_with_parent, start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not (os.path.exists(port_file) and os.path.getsize(port_file) > 0):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                text = self._log_text()
                self.close()
                raise Failure("chromium did not start:\n" + text)
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline().strip())
        self.pages = []

    def _log_text(self):
        try:
            with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
                return f.read()[-4000:].decode("utf-8", "replace")
        except OSError:
            return ""

    def _json(self, path, method="GET"):
        req = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), method=method)
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read())

    def new_page(self):
        """A fresh tab, with the console, the page's requests and its lifecycle events followed."""
        target = self._json("/json/new?about:blank", method="PUT")
        page = Page(target["webSocketDebuggerUrl"])
        self.pages.append(page)
        return page

    def close(self):
        for p in getattr(self, "pages", []):
            p.close()
        proc = getattr(self, "proc", None)
        if proc:
            end_group(proc)
        if getattr(self, "log", None):
            self.log.close()
        # Once every helper has ended nothing writes into the profile any more.
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


KEYS = {
    # name: (key, code, windows virtual key code, text)
    "tab": ("Tab", "Tab", 9, ""), "enter": ("Enter", "Enter", 13, "\r"), "escape": ("Escape", "Escape", 27, ""),
    "space": (" ", "Space", 32, " "), "h": ("h", "KeyH", 72, "h"), "left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "right": ("ArrowRight", "ArrowRight", 39, ""), "up": ("ArrowUp", "ArrowUp", 38, ""),
    "down": ("ArrowDown", "ArrowDown", 40, ""), "f11": ("F11", "F11", 122, ""),
    "backspace": ("Backspace", "Backspace", 8, ""),
}


class Page:
    def __init__(self, ws_url):
        import websocket
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.errors = []
        self.console = []
        self.warnings = []
        self.requests = []
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        self.send("Network.enable")

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass

    def _note(self, msg):
        method = msg.get("method")
        p = msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append(text)
            if p.get("type") == "warning":
                self.warnings.append(text)
            if p.get("type") in ("error", "assert"):
                self.errors.append("console.%s: %s" % (p["type"], text))
        elif method == "Runtime.exceptionThrown":
            d = p.get("exceptionDetails", {})
            self.errors.append("exception: %s %s" % (d.get("text", ""), d.get("exception", {}).get("description", "")))
        elif method == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
            e = p["entry"]
            self.errors.append("log %s: %s %s" % (e.get("source"), e.get("text"), e.get("url", "")))
        elif method == "Network.requestWillBeSent":
            self.requests.append(p["request"]["url"])
        self.events.append(msg)

    def _read(self, timeout):
        self.ws.settimeout(max(timeout, 0.01))
        msg = json.loads(self.ws.recv())
        if "method" in msg:
            self._note(msg)
        return msg

    def send(self, method, timeout=30, **params):
        self.next_id += 1
        mid = self.next_id
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no answer to %s within %d s" % (method, timeout))
            msg = self._read(left)
            if msg.get("id") == mid:
                if "error" in msg:
                    raise Failure("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})

    def pump(self, seconds):
        """Takes in the events that arrive within SECONDS."""
        import websocket
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            try:
                self._read(left)
            except websocket.WebSocketTimeoutException:
                return

    def wait_event(self, method, since=0, timeout=30):
        """The first event METHOD at or after index SINCE of the event list."""
        import websocket
        deadline = time.monotonic() + timeout
        i = since
        while True:
            while i < len(self.events):
                if self.events[i].get("method") == method:
                    return self.events[i]
                i += 1
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no %s within %d s" % (method, timeout))
            try:
                self._read(left)
            except websocket.WebSocketTimeoutException:
                pass

    def evaluate(self, expression, await_promise=False, timeout=30):
        r = self.send("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise Failure("script %r failed: %s" % (expression[:80], d.get("exception", {}).get("description", d.get("text"))))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=20, what=None):
        """Polls EXPRESSION until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            v = self.evaluate(expression)
            if v:
                return v
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + (what or expression))
            self.pump(0.05)

    def navigate(self, url, timeout=30):
        since = len(self.events)
        r = self.send("Page.navigate", url=url)
        if "errorText" in r:
            raise Failure("could not open %s: %s" % (url, r["errorText"]))
        # A change of the fragment alone loads nothing; it is done once the document says so.
        self.wait_event("Page.loadEventFired" if r.get("loaderId") else "Page.navigatedWithinDocument", since, timeout)

    def reload(self, timeout=30):
        since = len(self.events)
        self.send("Page.reload", ignoreCache=True)
        self.wait_event("Page.loadEventFired", since, timeout)

    def set_viewport(self, width, height, mobile=False, touch=False, scale=1):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile, screenOrientation={"type": "landscapePrimary" if width >= height else "portraitPrimary",
                                                    "angle": 90 if width >= height and mobile else 0})
        self.send("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    def mouse(self, kind, x, y, buttons):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left" if kind != "mouseMoved" else "none",
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0, pointerType="mouse")

    def click(self, x, y):
        """A left click at page point (X, Y): move there, press, release."""
        self.mouse("mouseMoved", x, y, 0)
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseReleased", x, y, 0)

    def tap(self, x, y, hold=0.05):
        """One finger down and up at page point (X, Y), as a touch screen gives it."""
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.pump(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, name, shift=False):
        key, code, vk, text = KEYS[name]
        mods = 8 if shift else 0
        down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code, windowsVirtualKeyCode=vk,
                    nativeVirtualKeyCode=vk, modifiers=mods)
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                  nativeVirtualKeyCode=vk, modifiers=mods)

    def screenshot(self, path, clip=None):
        """A PNG of the viewport, or of CLIP = (x, y, width, height, scale) in page pixels."""
        params = {"format": "png"}
        if clip:
            x, y, w, h, s = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": s}
        data = self.send("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def outside_requests(self):
        """Every request the page made to anything but the loopback server."""
        return [u for u in self.requests
                if not u.startswith(("http://127.0.0.1:", "data:", "blob:", "about:"))]


CANVAS_W, CANVAS_H = 800, 485

_CANVAS_BOX = """(() => {
  const c = document.querySelector("canvas");
  if (!c) return null;
  const r = c.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
})()"""


def canvas_area(page):
    """Where the game's 800x485 canvas shows on the page, as (x, y, width, height) in CSS pixels: the
    canvas element's box, which the page maps onto the canvas whether it letterboxes or stretches."""
    box = page.evaluate(_CANVAS_BOX)
    if not box or box[2] <= 0 or box[3] <= 0:
        raise Failure("the page shows no canvas")
    return tuple(box)


def canvas_point(area, cx, cy):
    """The page point of canvas point (CX, CY)."""
    x, y, w, h = area
    return (x + cx * w / CANVAS_W, y + cy * h / CANVAS_H)


def canvas_shot(page, path, width=CANVAS_W):
    """A PNG of the canvas alone, WIDTH pixels wide, whatever size it shows at."""
    x, y, w, h = canvas_area(page)
    # The clip's scale counts CSS pixels; the shot has the device's pixels.
    ratio = page.evaluate("devicePixelRatio")
    return page.screenshot(path, clip=(x, y, w, h, width / w / ratio))
