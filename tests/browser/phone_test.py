"""The game's page as a phone's browser shows it, in headless Chromium with mobile emulation.

    phone_test.py SITE_DIR WORK_DIR [SOURCE_DIR]

The device kind follows the browser's user agent unless the query names one; a phone held upright
shows the panel that asks to turn it; a long press on empty canvas reveals the hotspots and opens
no menu; the manifest passes the browser's installability check; a second load with the network
cut reaches the level select. A first visit counts the bytes the server sends until level 1's first
room takes taps (at most 2 MB) and finds no file sent twice, and a second one offline plays the
last room; a version published after a visit is the one the next visit plays; where the browser
will not keep the stores the game says so once. Screenshots stay in WORK_DIR. Exit 77 when the
site (emscripten), chromium or python3-websocket is missing. A new version is built from
SOURCE_DIR (default: this tree) with a marker in its page script.
"""
import collections
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from cdp import expect, scene, wait_scene  # noqa: E402

ANDROID = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36"
IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "Version/17.5 Mobile/15E148 Safari/604.1")
IPAD = "Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Safari/604.1"
# An iPad asks for the desktop page by default and names itself a Mac; its touch screen tells.
IPAD_AS_MAC = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Safari/605.1.15"
WINDOWS = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36"
# The title's canvas below its buttons, where nothing takes a tap.
EMPTY = (100, 430)
PLAY = (400, 342)
# The level select's buttons of levels 1 and 10, and the first scenes of those rooms.
LEVEL1, LEVEL10 = (192, 178), (608, 310)
ROOM1, ROOM10 = 5, 174
# What a phone may fetch before level 1's first room takes taps.
FIRST_ROOM_BUDGET = 2 * 1024 * 1024
# The notice the game shows once when the stores will not be kept.
NOTICE = "the player is told so once"
# Pixels of the reveal's outline colour (host/DesktopControls.h) along the play button's top edge,
# where the outline is drawn and the title has none of that colour.
OUTLINE_PIXELS = """(() => {
  const c = document.getElementById('game');
  const y0 = Math.floor(c.height * 297 / 485), y1 = Math.ceil(c.height * 303 / 485);
  const x0 = Math.floor(c.width * 330 / 800), x1 = Math.ceil(c.width * 470 / 800);
  const d = c.getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4)
    if (Math.abs(d[i] - 255) < 12 && Math.abs(d[i + 1] - 244) < 12 && Math.abs(d[i + 2] - 216) < 12) n++;
  return n;
})()"""








def past_splash(page, started):
    """The title takes taps once its splash is over, 5 s after the game started."""
    left = started + 6.5 - time.monotonic()
    if left > 0:
        page.pump(left)


def phone_page(browser, width=740, height=360, agent=ANDROID, touch_points=5):
    page = browser.new_page()
    page.browser = browser
    # A tab behind others is hidden, and a hidden game sleeps.
    page.send("Page.bringToFront")
    page.set_viewport(width, height, mobile=True, touch=True, scale=3)
    page.send("Emulation.setUserAgentOverride", userAgent=agent)
    if touch_points != 5:
        page.send("Emulation.setTouchEmulationEnabled", enabled=touch_points > 1, maxTouchPoints=max(1, touch_points))
    return page


def close(page):
    """Closes the tab itself: the driver's close leaves it open, where it would hide the next tab and
    count as a window of the site."""
    target = page.send("Target.getTargetInfo")["targetInfo"]["targetId"]
    page.close()
    base = "http://127.0.0.1:%d/json" % page.browser.port
    urllib.request.urlopen("%s/close/%s" % (base, target), timeout=10).read()
    # Closing is asked, not done: on a busy machine the tab lingers for a moment as a window of the site.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if all(t.get("id") != target for t in json.loads(urllib.request.urlopen(base + "/list", timeout=10).read())):
            return
        time.sleep(0.1)


def device_kinds(browser, url):
    cases = [(ANDROID, 5, "", "android"), (IPHONE, 5, "", "iphone"), (IPAD, 5, "", "ipad"),
             (IPAD_AS_MAC, 5, "", "ipad"), (IPAD_AS_MAC, 1, "", "desktop"), (WINDOWS, 1, "", "desktop"),
             (ANDROID, 5, "?device=desktop", "desktop"), (WINDOWS, 1, "?device=iphone", "iphone")]
    for agent, points, query, want in cases:
        page = phone_page(browser, agent=agent, touch_points=points)
        page.navigate(url + query)
        wait_scene(page, 2, why="%s%s: " % (agent[:40], query))
        got = page.evaluate("document.documentElement.dataset.device")
        expect(got == want, "%s with %r plays as %s, not %s" % (agent, query, got, want))
        # A phone's canvas fills the screen; a desktop's keeps its shape.
        x, y, w, h = cdp.canvas_area(page)
        stretched = abs(w / h - 800 / 485) > 0.05
        expect(stretched == (want != "desktop"), "%s: the canvas shows at %r" % (want, (x, y, w, h)))
        close(page)


def portrait(browser, url, work):
    page = phone_page(browser, 360, 740)
    page.navigate(url)
    wait_scene(page, 2, why="upright: ")
    expect(page.evaluate("!document.getElementById('turn').hidden"), "an upright phone shows no turn panel")
    page.screenshot(os.path.join(work, "portrait.png"))
    page.set_viewport(740, 360, mobile=True, touch=True, scale=3)
    page.wait_for("document.getElementById('turn').hidden", what="the turn panel to go once the phone is turned")
    page.screenshot(os.path.join(work, "landscape.png"))
    close(page)


def long_press(browser, url):
    page = phone_page(browser)
    started = time.monotonic()
    page.navigate(url)
    wait_scene(page, 2, why="the long press: ")
    past_splash(page, started)
    page.evaluate("window.menus = []; window.addEventListener('contextmenu', e => menus.push(e.defaultPrevented))")
    before = page.evaluate(OUTLINE_PIXELS)
    x, y = cdp.canvas_point(cdp.canvas_area(page), *EMPTY)
    point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
    page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    page.pump(1.2)
    page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))", await_promise=True)
    held = page.evaluate(OUTLINE_PIXELS)
    page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.pump(0.3)
    expect(held > before + 50, "a long press did not reveal (%d outline pixels, %d before)" % (held, before))
    expect(all(page.evaluate("menus")), "a long press let the browser's menu open: %r" % page.evaluate("menus"))
    expect(page.evaluate("String(getSelection())") == "", "a long press selected text")
    expect(scene(page) == 2, "the long press's release tapped: the game went to scene %s" % scene(page))
    close(page)


def small_target(browser, url):
    """A finger that lands near the edge of a small target's grown area, off its picture, takes it;
    one just beyond the edge does not."""
    # Level 1's first room: the tutorial's close button, a 44-unit picture at (590, 394) whose grown
    # area is (582, 386) to (642, 446); and a stretch of the tutorial panel beside it, away from its text.
    level1 = (192, 178)
    tutorial_panel = """(() => {
      const c = document.getElementById('game');
      const x0 = Math.floor(c.width * 250 / 800), x1 = Math.ceil(c.width * 280 / 800);
      const y0 = Math.floor(c.height * 400 / 485), y1 = Math.ceil(c.height * 470 / 485);
      const d = c.getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
      let sum = 0;
      for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
      return sum / (d.length / 4) / 3;
    })()"""
    page = phone_page(browser)
    started = time.monotonic()
    page.navigate(url)
    wait_scene(page, 2, why="the small target: ")
    past_splash(page, started)
    area = cdp.canvas_area(page)
    page.tap(*cdp.canvas_point(area, *PLAY))
    wait_scene(page, 3, why="the small target, after play: ")
    page.tap(*cdp.canvas_point(area, *level1))
    wait_scene(page, 5, why="the small target, after level 1: ")

    def panel():
        page.pump(0.3)
        page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))", await_promise=True)
        return page.evaluate(tutorial_panel)

    shown = panel()
    # Four units beyond the grown area's left edge, on the panel, which takes no tap itself.
    page.tap(*cdp.canvas_point(area, 578, 442))
    beyond = panel()
    expect(abs(beyond - shown) < 8, "a touch beyond the close button's grown area changed the panel (%d, %d)" % (shown, beyond))
    # Four units inside its corner, four off its picture each way.
    page.tap(*cdp.canvas_point(area, 586, 442))
    closed = panel()
    expect(abs(closed - shown) > 40, "a touch inside the close button's grown area left the tutorial (%d, %d)" % (shown, closed))
    expect(scene(page) == 5, "the close button's touch went to scene %s" % scene(page))
    close(page)


def installable(browser, url):
    page = phone_page(browser)
    page.navigate(url)
    wait_scene(page, 2, why="the manifest: ")
    manifest = page.send("Page.getAppManifest")
    expect(manifest.get("url", "").endswith("manifest.webmanifest") and not manifest.get("errors"),
           "the manifest: %r" % manifest.get("errors"))
    parsed = manifest.get("manifest") or {}
    expect(parsed.get("orientation") == "landscape" or '"landscape"' in manifest.get("data", ""),
           "the manifest holds no landscape")
    errors = page.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
    expect(errors == [], "installability errors: %r" % errors)
    close(page)


def offline(browser, url):
    page = phone_page(browser)
    page.navigate(url)
    wait_scene(page, 2, why="the first visit: ")
    page.wait_for("navigator.serviceWorker.controller !== null", timeout=60, what="the service worker to keep the site")
    page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    page.console.clear()
    started = time.monotonic()
    page.send("Page.reload")
    wait_scene(page, 2, why="offline: ")
    past_splash(page, started)
    x, y = cdp.canvas_point(cdp.canvas_area(page), *PLAY)
    page.tap(x, y)
    wait_scene(page, 3, why="offline, after play: ")
    page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    close(page)


def console_time(page, text):
    """The time (seconds since the epoch) of the first console line holding TEXT, waited for."""
    deadline = time.monotonic() + 60
    seen = 0
    while True:
        for msg in page.events[seen:]:
            p = msg.get("params", {})
            if msg.get("method") == "Runtime.consoleAPICalled" and \
                    any(text in str(a.get("value", "")) for a in p.get("args", [])):
                return p["timestamp"] / 1000
        seen = len(page.events)
        if time.monotonic() > deadline:
            raise cdp.Failure("no console line with %r" % text)
        page.pump(0.1)


def served_path(entry):
    # The site's address is its page.
    return "/index.html" if entry["path"] == "/" else entry["path"]


def data_plan(browser, server):
    """A first visit on a phone: level 1's first room takes taps after at most 2 MB, the rest of
    the site follows in the background with no file fetched twice, and a second visit with the
    network cut plays a later room with every picture."""
    page = phone_page(browser)
    started = time.monotonic()
    del server.served[:]
    page.navigate(server.url)
    wait_scene(page, 2, timeout=60, why="the first visit: ")
    past_splash(page, started)
    page.tap(*cdp.canvas_point(cdp.canvas_area(page), *PLAY))
    wait_scene(page, 3, why="the level select: ")
    page.tap(*cdp.canvas_point(cdp.canvas_area(page), *LEVEL1))
    wait_scene(page, ROOM1, why="level 1: ")
    # The page says so once the room is drawn with its pictures, just before the rest is asked for.
    playable = console_time(page, "the first room is in")
    first = [e for e in server.served if e["time"] <= playable]
    spent = sum(e["bytes"] for e in first)
    print("first room playable after %d bytes in %d files" % (spent, len(first)))
    expect(spent <= FIRST_ROOM_BUDGET, "the first room took %d bytes: %r" % (
        spent, sorted(((e["bytes"], e["path"]) for e in first), reverse=True)[:10]))
    expect(not [e for e in first if "/assets/pictures/level02/" in e["path"]], "level 2's pictures came before level 1's room")

    console_time(page, "the site is kept whole")
    fills = [ln for ln in page.console if "kept whole" in ln]
    expect(fills and " 0 of" not in fills[-1] and fills[-1].split("(")[1].split(" of")[0] ==
           fills[-1].split(" of ")[1].split(" ")[0], "the background fill missed files: %r" % fills)
    # The page itself was navigated to before any worker existed, which then keeps it for offline
    # visits: the one file the network carries twice.
    counts = collections.Counter(map(served_path, server.served))
    counts["/index.html"] -= 1
    twice = [p for p, n in counts.items() if n > 1]
    expect(not twice, "fetched more than once: %r" % twice)
    failed = [e for e in server.served if e["status"] != 200]
    expect(not failed, "answered with an error: %r" % failed)
    print("the whole first visit: %d bytes in %d files" % (sum(e["bytes"] for e in server.served), len(server.served)))

    # The second visit, offline, into the last room: every picture from the worker's cache.
    page.evaluate("localStorage.setItem('pellimore_lek_so_123s.json', JSON.stringify({EscChaName: 9}))")
    page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    page.console.clear()
    page.errors.clear()
    started = time.monotonic()
    page.send("Page.reload")
    wait_scene(page, 2, why="offline: ")
    past_splash(page, started)
    page.tap(*cdp.canvas_point(cdp.canvas_area(page), *PLAY))
    wait_scene(page, 3, why="offline, the level select: ")
    page.tap(*cdp.canvas_point(cdp.canvas_area(page), *LEVEL10))
    wait_scene(page, ROOM10, why="offline, level 10: ")
    page.pump(1.5)
    missing = [ln for ln in page.console + page.errors if "cannot load the picture" in ln or "Not kept" in ln]
    expect(not missing, "offline, pictures were missing: %r" % missing[:5])
    page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    close(page)


def publish(source, site, marker):
    """Publishes a new version of SITE as its build does, from a copy of SOURCE whose page script
    sets window.pellimoreMarker to MARKER; the new version's number."""
    with tempfile.TemporaryDirectory(prefix="pm-publish-") as tree:
        for part in ("programs/browser", "assets", "dist", "servers/example"):
            shutil.copytree(os.path.join(source, part), os.path.join(tree, part))
        with open(os.path.join(tree, "programs/browser/page/pellimore-page.js"), "a") as f:
            f.write("\nwindow.pellimoreMarker = %s;\n" % json.dumps(marker))
        sox = shutil.which("sox") or ""
        subprocess.run(["cmake", "-DSOURCE=" + tree, "-DSITE=" + site, "-DSOX=" + sox, "-P",
                        os.path.join(tree, "programs/browser/MakeSite.cmake")], check=True, capture_output=True)
    with open(os.path.join(site, "service-worker.js")) as f:
        return f.read().split("var VERSION = '")[1].split("'")[0]


LATER_PICTURE = "assets/pictures/level05/case_open_empty.svg"


def kept_versions(page):
    return page.evaluate("caches.keys()", await_promise=True)


def new_version(source, site, work):
    """Version A is visited, B is published, and the very next visit plays B's files only, with A's
    cache gone; a version published while a game of B is open waits until its windows are closed."""
    served = os.path.join(work, "published")
    shutil.rmtree(served, ignore_errors=True)
    shutil.copytree(site, served)
    a = publish(source, served, "A")
    with cdp.StaticServer(served) as server, cdp.Browser() as browser:
        page = phone_page(browser)
        page.navigate(server.url)
        wait_scene(page, 2, timeout=60, why="version A: ")
        expect(page.evaluate("window.pellimoreMarker") == "A", "the first visit does not play version A")
        expect(kept_versions(page) == ["pellimore-" + a], "version A is kept as %r" % kept_versions(page))
        # A later room's picture, kept by A as the game would ask for it.
        expect(page.evaluate("fetch('%s').then(r => r.ok)" % LATER_PICTURE, await_promise=True),
               "version A does not give " + LATER_PICTURE)
        close(page)

        b = publish(source, served, "B")
        expect(a != b, "a changed page script is the same version %s" % a)
        page = phone_page(browser)
        page.navigate(server.url)
        wait_scene(page, 2, timeout=60, why="version B: ")
        expect(page.evaluate("window.pellimoreMarker") == "B", "the visit after B was published plays %r" %
               page.evaluate("window.pellimoreMarker"))
        expect(kept_versions(page) == ["pellimore-" + b], "after B took over the caches are %r" % kept_versions(page))
        expect(sum(1 for ln in page.console if "a new version of the site is published" in ln) == 1,
               "the page did not load once more for the new version")
        # What A kept and B has unchanged stays for offline play, without the network.
        expect(page.evaluate("caches.open('pellimore-%s').then(c => c.match('%s')).then(r => !!r)" % (b, LATER_PICTURE),
                             await_promise=True), "B did not keep what A had of " + LATER_PICTURE)
        expect(sum(1 for e in server.served if e["path"] == "/" + LATER_PICTURE) == 1,
               "B fetched %s again" % LATER_PICTURE)
        # Every text of the game is B's: the worker gives no file of A.
        text = page.evaluate("fetch('pellimore-page.js').then(r => r.text())", await_promise=True)
        expect(text.rstrip().endswith('window.pellimoreMarker = "B";'), "the worker still gives A's page script")

        # With B still played in a window, C waits: a second window plays B too, until both are closed.
        c = publish(source, served, "C")
        second = phone_page(browser)
        second.navigate(server.url)
        wait_scene(second, 2, timeout=60, why="a second window: ")
        expect(second.evaluate("window.pellimoreMarker") == "B" and page.evaluate("window.pellimoreMarker") == "B",
               "a second window beside a game of B plays %r" % second.evaluate("window.pellimoreMarker"))
        expect(any("another window plays this version" in ln for ln in second.console),
               "the second window did not leave C waiting")
        close(second)
        close(page)
        page = phone_page(browser)
        page.navigate(server.url)
        wait_scene(page, 2, timeout=60, why="version C: ")
        expect(page.evaluate("window.pellimoreMarker") == "C", "once B's windows were closed the visit plays %r: %s" %
               (page.evaluate("window.pellimoreMarker"), [ln for ln in page.console if "version" in ln or "window" in ln]))
        expect(kept_versions(page) == ["pellimore-" + c], "after C took over the caches are %r" % kept_versions(page))
        close(page)


# Stand-ins for what some browsers do in a private window, for the parts Chromium hides: no
# database, or storage it may drop in a small space.
NO_DATABASE = """indexedDB.open = function () { throw new DOMException('private window', 'InvalidStateError'); };"""
SMALL_SPACE = """navigator.storage.persist = () => Promise.resolve(false);
navigator.storage.estimate = () => Promise.resolve({quota: 50 * 1048576, usage: 0});"""
REFUSED = {"profile": {"default_content_setting_values": {"cookies": 2}}}


def storage_refused(server, work):
    """Where the browser will not keep the stores the game says so once, on the title; where it
    will, it says nothing."""
    cases = [("kept", None, None, False), ("refused by the settings", REFUSED, None, True),
             ("no database", None, NO_DATABASE, True), ("small space, not persistent", None, SMALL_SPACE, True)]
    for name, preferences, script, told in cases:
        with cdp.Browser(preferences=preferences) as browser:
            page = phone_page(browser)
            if script:
                page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
            page.navigate(server.url)
            wait_scene(page, 2, timeout=60, why="%s: " % name)
            page.pump(2)
            notices = sum(1 for ln in page.console if NOTICE in ln)
            expect(notices == (1 if told else 0), "%s: the notice was given %d times" % (name, notices))
            if told:
                cdp.canvas_shot(page, os.path.join(work, "storage_%s.png" % name.replace(" ", "_").replace(",", "")))
            close(page)


def without_unpacking(server):
    """A browser that cannot unpack gzip loads the game's plain files and plays."""
    with cdp.Browser() as browser:
        page = phone_page(browser)
        page.send("Page.addScriptToEvaluateOnNewDocument", source="delete window.DecompressionStream;")
        del server.served[:]
        page.navigate(server.url)
        wait_scene(page, 2, timeout=60, why="without unpacking: ")
        plain = {"/pellimore.wasm", "/assets/settings.json"} - {e["path"] for e in server.served}
        expect(not plain, "without unpacking the page did not load %r" % sorted(plain))
        close(page)


def main():
    site, work = sys.argv[1:3]
    source = sys.argv[3] if len(sys.argv) > 3 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    work = os.path.abspath(work)
    os.makedirs(work, exist_ok=True)
    cdp.need_websocket()
    if not cdp.find_chromium():
        raise cdp.Skip("chromium is not installed")
    if not os.path.exists(os.path.join(site, "service-worker.js")):
        raise cdp.Skip("no site at %s (emscripten missing)" % site)
    with cdp.StaticServer(site) as server:
        # Each on a fresh profile, where the visit is the first.
        with cdp.Browser() as browser:
            long_press(browser, server.url)
        with cdp.Browser() as browser:
            small_target(browser, server.url)
        with cdp.Browser() as browser:
            offline(browser, server.url)
        with cdp.Browser() as browser:
            data_plan(browser, server)
        storage_refused(server, work)
        without_unpacking(server)
        with cdp.Browser() as browser:
            device_kinds(browser, server.url)
            portrait(browser, server.url, work)
            installable(browser, server.url)
    new_version(source, site, work)
    print("phone: device kinds, the turn panel, the long press, installable, offline, the data plan, "
          "refused storage, unpacking, a new version")


if __name__ == "__main__":
    cdp.run(main)
