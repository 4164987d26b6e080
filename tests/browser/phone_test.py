"""The game's page as a phone's browser shows it, in headless Chromium with mobile emulation.

    phone_test.py SITE_DIR WORK_DIR

The device kind follows the browser's user agent unless the query names one; a phone held upright
shows the panel that asks to turn it; a long press on empty canvas reveals the hotspots and opens
no menu; the manifest passes the browser's installability check; a second load with the network
cut reaches the level select. Screenshots stay in WORK_DIR. Exit 77 when the site (emscripten),
chromium or python3-websocket is missing.
"""
import os
import sys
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
    urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (page.browser.port, target), timeout=10).read()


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


def main():
    site, work = sys.argv[1:3]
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
            device_kinds(browser, server.url)
            portrait(browser, server.url, work)
            installable(browser, server.url)
    print("phone: device kinds, the turn panel, the long press, installable, offline")


if __name__ == "__main__":
    cdp.run(main)
