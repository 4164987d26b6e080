#!/usr/bin/python3
"""Plays the browser build in headless Chromium by object names and takes screenshots.

    tools/play_in_browser.py SITE_OR_URL OUTDIR STEP...

SITE_OR_URL is the static site folder (build/wasm/site, served here on 127.0.0.1) or the address of a
page already served. The viewport is 1280x720 unless PM_SCREEN=WxH says otherwise; PM_TOUCH=1 taps
with touch events on a phone-like viewport instead of clicking with the mouse; PM_QUERY adds the
page's options (`lang=ru&device=android`). A STEP is an object name (a tap at its centre, from the
layouts), `at:X,Y` (a tap at a canvas point), `wait:MS`, `key:CODE` (a DOM key code such as
`Escape`, `Tab`, `KeyH`, or `Shift+Tab`), `eval:EXPR` (prints a page expression's value), `store:NAME=TEXT` (sets a store, then
reloads), `reload`, `back` (the browser's back button), `shot:NAME` (a screenshot
OUTDIR/NAME.png) or `script:FILE` (the stores, taps, keys and waits of a game script; its
checks are skipped). The page's console goes to OUTDIR/console.log. Runs with Debian's python3 and
python3-websocket.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from play_in_window import layout_centres  # noqa: E402

W, H = (int(v) for v in os.environ.get("PM_SCREEN", "1280x720").split("x"))
TOUCH = os.environ.get("PM_TOUCH") == "1"
# The game's key words in scripts and the DOM codes that give them.
SCRIPT_KEYS = {"back": "Backspace", "menu": "F1", "tab": "Tab", "enter": "Enter", "left": "ArrowLeft",
               "right": "ArrowRight", "escape": "Escape", "hint": "KeyH"}
KEY_NAMES = {"Backspace": ("Backspace", 8), "F1": ("F1", 112), "Tab": ("Tab", 9), "Enter": ("Enter", 13),
             "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39), "Escape": ("Escape", 27),
             "KeyH": ("h", 72), "Space": (" ", 32), "F11": ("F11", 122)}


class Browser:
    def __init__(self, out):
        self.profile = tempfile.mkdtemp(prefix="pm-chromium-")
        # Chromium's own temporary files (its singleton socket) go in the profile, and go with it.
        tmp = os.path.join(self.profile, "tmp")
        os.mkdir(tmp)
        self.proc = subprocess.Popen(
            ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-sandbox", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            env=dict(os.environ, TMPDIR=tmp))
        try:
            self.connect(out)
        except BaseException:
            self.stop()
            raise

    def connect(self, out):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(200):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        url = [p for p in pages if p["type"] == "page"][0]["webSocketDebuggerUrl"]
        self.ws = websocket.create_connection(url, timeout=30)
        self.next_id = 0
        self.console = open(os.path.join(out, "console.log"), "w")

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == self.next_id:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self.event(msg)

    def event(self, msg):
        method = msg.get("method")
        if method == "Runtime.consoleAPICalled":
            args = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.write("%s: %s\n" % (msg["params"]["type"], args))
        elif method == "Runtime.exceptionThrown":
            self.console.write("exception: %s\n" % json.dumps(msg["params"]["exceptionDetails"])[:2000])
        elif method == "Log.entryAdded":
            e = msg["params"]["entry"]
            self.console.write("%s: %s %s\n" % (e["level"], e.get("text", ""), e.get("url", "")))

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            self.ws.settimeout(max(0.01, end - time.time()))
            try:
                self.event(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.ws.settimeout(30)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def close(self):
        try:
            self.ws.close()
            self.console.close()
        finally:
            self.stop()

    def stop(self):
        # Debian's chromium is a script that starts the browser as its child: the whole group goes,
        # and the profile only once the last of its helpers has ended and writes no more into it.
        try:
            os.killpg(self.proc.pid, 15)
        except ProcessLookupError:
            pass
        self.proc.wait()
        for _ in range(200):
            try:
                os.killpg(self.proc.pid, 9)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        shutil.rmtree(self.profile, ignore_errors=True)


def serve(site):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=site)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def tap(browser, x, y):
    r = browser.evaluate("JSON.stringify(document.getElementById('game').getBoundingClientRect())")
    rect = json.loads(r)
    px, py = rect["left"] + x * rect["width"] / 800, rect["top"] + y * rect["height"] / 485
    if TOUCH:
        point = [{"x": px, "y": py, "id": 1}]
        browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    else:
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=px, y=py, button="left", clickCount=1)


def key(browser, code):
    shift = code.startswith("Shift+")
    code = code[6:] if shift else code
    name, vk = KEY_NAMES.get(code, (code, 0))
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", type=kind, code=code, key=name, windowsVirtualKeyCode=vk,
                     modifiers=8 if shift else 0)


def script_steps(path):
    steps = []
    for line in open(path):
        words = line.split()
        if line.startswith("#! store "):
            name, text = line[len("#! store "):].rstrip("\n").split(" ", 1)
            steps.append("store:%s=%s" % (name, text))
            continue
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "tap":
            steps.append(words[1])
        elif words[0] == "tapat":
            steps.append("at:%s,%s" % (words[1], words[2]))
        elif words[0] == "wait":
            steps.append("wait:%s" % words[1])
        elif words[0] == "tick":
            steps.append("wait:%d" % (int(words[1] if len(words) > 1 else 1) * 1000 // 24 + 1))
        elif words[0] == "key" and words[1] == "shift-tab":
            steps.append("key:Shift+Tab")
        elif words[0] == "key" and words[1] in SCRIPT_KEYS:
            steps.append("key:" + SCRIPT_KEYS[words[1]])
    return steps


def main():
    target, out, steps = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    server = None
    url = target
    if os.path.isdir(target):
        server, url = serve(target)
    query = os.environ.get("PM_QUERY", "")
    if query:
        url += "?" + query
    browser = Browser(out)
    try:
        browser.call("Runtime.enable")
        browser.call("Log.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=W, height=H, deviceScaleFactor=1, mobile=TOUCH)
        if TOUCH:
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        browser.call("Page.navigate", url=url)
        browser.pump(6.5)
        centres = layout_centres()
        expanded = []
        for step in steps:
            expanded += script_steps(step[7:]) if step.startswith("script:") else [step]
        for step in expanded:
            if step.startswith("wait:"):
                browser.pump(int(step[5:]) / 1000)
            elif step.startswith("key:"):
                key(browser, step[4:])
                browser.pump(0.3)
            elif step.startswith("shot:"):
                shot = browser.call("Page.captureScreenshot", format="png")
                with open(os.path.join(out, step[5:] + ".png"), "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
            elif step.startswith("eval:"):
                print(step[5:], "=>", browser.evaluate(step[5:]))
            elif step.startswith("store:"):
                name, text = step[6:].split("=", 1)
                browser.evaluate("localStorage.setItem(%s, %s)" % (json.dumps(name + ".json"), json.dumps(text)))
                browser.call("Page.reload")
                browser.pump(6.5)
            elif step == "reload":
                browser.call("Page.reload")
                browser.pump(2)
            elif step == "back":
                browser.evaluate("history.back()")
                browser.pump(0.5)
            elif step.startswith("at:"):
                x, y = (float(v) for v in step[3:].split(","))
                tap(browser, x, y)
                browser.pump(0.35)
            else:
                x, y = centres[step]
                tap(browser, x, y)
                browser.pump(0.35)
    finally:
        browser.close()
        if server:
            server.shutdown()


if __name__ == "__main__":
    main()
