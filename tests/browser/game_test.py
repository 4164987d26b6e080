"""The game's page in headless Chromium, played as a person plays it, beside the native build.

    game_test.py SITE_DIR NATIVE_GAME WORK_DIR

Level 1 played by mouse clicks at canvas points reaches level 2; after a reload the level select
has level 2 open; touches on a landscape phone viewport tap as clicks do, and one just off the
menu button's picture, inside its grown area, takes it; the keyboard alone plays
level 1; the title and the rooms look as the window draws them; no console error, and no request
beyond the loopback server. Screenshots stay in WORK_DIR. Exit 77 when the site (emscripten),
chromium, python3-websocket or ImageMagick is missing.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from cdp import expect, wait_scene  # noqa: E402
import plan  # noqa: E402
import shots  # noqa: E402

SCRIPTS = os.path.join(plan.ROOT, "tests", "scripts")
# The page's fonts are not the window's, nor its rasteriser: a look-alike is this close to the
# window's drawing, and at most half as far from it as from the other view it is held against.
SAME = 0.1
# Level 2's button on the level select with the place of its lock.
LEVEL2_BUTTON = (248, 130, 100, 100)








def frames(page, n=2):
    """Waits for N animation frames: what the last input changed is on the canvas."""
    page.evaluate("new Promise(r => { let k = %d; const f = () => --k ? requestAnimationFrame(f) : r(); "
                  "requestAnimationFrame(f); })" % n, await_promise=True)


def open_game(browser, url, width, height, phone=False):
    page = browser.new_page()
    page.set_viewport(width, height, mobile=phone, touch=phone, scale=2 if phone else 1)
    page.navigate(url)
    started = time.monotonic()
    wait_scene(page, 2, timeout=30, why="the title: ")
    return page, started


def past_splash(page, started, ms):
    # The game's clock starts a moment after the navigation (the page first waits for its service
    # worker): a wide margin keeps the first tap off the splash.
    left = started + ms / 1000 + 2.0 - time.monotonic()
    if left > 0:
        page.pump(left)


def canvas_shot(page, path):
    return shots.same_until_still(page, lambda p: cdp.canvas_shot(page, p), path)


def check_look(browser_png, native_png, other_png, what, crop=None):
    d_same = shots.distance(browser_png, native_png, crop)
    d_other = shots.distance(browser_png, other_png, crop)
    print("%s: %.4f from the window's drawing (%.4f from the other view)" % (what, d_same, d_other))
    expect(d_same < SAME and d_same * 2 < d_other,
           "%s does not look as the window draws it: %.4f, against %.4f for the other view" % (what, d_same, d_other))


def play(page, steps, started, tap=False, shoot=None):
    """Plays STEPS by pointer (clicks, or touches with TAP); a restart is a reload of the page.
    SHOOT(index, page) is called once each step's scene is in."""
    for i, (kind, value, want) in enumerate(steps):
        if kind == "wait":
            past_splash(page, started, value)
        elif kind == "restart":
            page.console.clear()
            page.reload()
            started = time.monotonic()
            # The runner has run no tick after its restart; the page shows the title by then.
            wait_scene(page, 2, timeout=30, why="after a reload: ")
        else:
            x, y = cdp.canvas_point(cdp.canvas_area(page), *value)
            (page.tap if tap else page.click)(x, y)
            wait_scene(page, want, why="after %s at canvas %d,%d (step %d): " % ("a tap" if tap else "a click", *value, i))
            frames(page)
        if shoot:
            shoot(i, page)


def faults(page):
    """Console errors, the game's own error lines (the page logs them as warnings) included."""
    return page.errors + [w for w in page.warnings if "Error Log:" in w]


def main():
    site, game, work = sys.argv[1:4]
    work = os.path.abspath(work)
    os.makedirs(work, exist_ok=True)
    for f in os.listdir(work):
        if f.endswith(".png"):
            os.remove(os.path.join(work, f))
    cdp.need_websocket()
    if not cdp.find_chromium():
        raise cdp.Skip("chromium is not installed")
    for tool in ("convert", "compare"):
        if not shutil.which(tool):
            raise cdp.Skip("ImageMagick's %s is not installed" % tool)
    if not os.path.exists(os.path.join(site, "index.html")):
        raise cdp.Skip("no site at %s (emscripten missing)" % site)
    shot = lambda name: os.path.join(work, name + ".png")  # noqa: E731
    ref = lambda name: os.path.join(work, "native_" + name + ".png")  # noqa: E731

    # Level 1 as its playthrough taps it, then a restart and the level select's level 2 button.
    level1 = [ln for ln in plan.script_lines(os.path.join(SCRIPTS, "level1_playthrough.script"))
              if not ln.startswith("expect")]
    steps = plan.click_plan(game, level1 + ["restart", "wait 5000", "tap playnupp", "tap le2"],
                            os.path.join(work, "plan-data"))
    restart = [k for k, *_ in steps].index("restart")
    expect(steps[restart - 1][2] == 13 and steps[-1][2] != 3, "the native game does not reach level 2: %r" % steps)
    # What the window draws at the same steps.
    views = {0: "title", 1: "select", 2: "room", restart - 1: "level2", restart + 2: "select_done"}
    plan.run(game, plan.pointer_lines(steps, {i: ["snapshot " + ref(v)] for i, v in views.items()}),
             os.path.join(work, "native-data"))

    errors, outside = [], []
    with cdp.StaticServer(site) as server, cdp.Browser() as browser:
        # Level 1 by mouse clicks on a desktop-sized page, a reload, and level 2 from the level select.
        page, started = open_game(browser, server.url, 1280, 800)
        play(page, steps[:restart], started, shoot=lambda i, p: i in views and canvas_shot(p, shot(views[i])))
        expect(any("EscChaName 1" in ln for ln in page.console), "level 1's end was not stored")
        page.screenshot(shot("level2_page"))
        check_look(shot("level2"), ref("level2"), ref("room"), "level 2's room")
        play(page, steps[restart:], None,
             shoot=lambda i, p: i + restart in views and canvas_shot(p, shot(views[i + restart])))
        check_look(shot("title"), ref("title"), ref("room"), "the title")
        check_look(shot("room"), ref("room"), ref("title"), "level 1's room")
        check_look(shot("select_done"), ref("select_done"), ref("select"), "level 2's button after level 1",
                   crop=LEVEL2_BUTTON)
        errors += faults(page)
        outside += page.outside_requests()
        page.close()

        # A landscape phone: touches tap as clicks do, into level 1's first room.
        phone, started = open_game(browser, server.url, 740, 360, phone=True)
        play(phone, steps[:3], started, tap=True)
        phone.screenshot(shot("phone_room_page"))
        canvas_shot(phone, shot("phone_room"))
        check_look(shot("phone_room"), ref("room"), ref("title"), "level 1's room on a phone")
        # A finger beside the menu button, off its picture (10..66, 8..64) but inside its grown
        # area (8..68, 6..66), still takes it: back to the title.
        phone.tap(*cdp.canvas_point(cdp.canvas_area(phone), 67, 65))
        wait_scene(phone, 2, why="after a touch beside the menu button: ")
        errors += faults(phone)
        outside += phone.outside_requests()

    # The keyboard alone, on a fresh profile: the store of the first run must not help it.
    keys = [ln for ln in plan.script_lines(os.path.join(SCRIPTS, "keyboard_level1.script")) if not ln.startswith("expect")]
    native = plan.run(game, keys + ["expect progress 1"], os.path.join(work, "keys-data"))
    scenes = [int(m.group(1)) for m in map(cdp.SCENE_LINE.search, native[:-1]) if m]
    expect(len(scenes) == len(keys) and native[-1].startswith("ok"),
           "the native game does not play the keyboard script to level 1's end")
    with cdp.StaticServer(site) as server, cdp.Browser() as browser:
        page, started = open_game(browser, server.url, 1280, 800)
        for i, (ln, want) in enumerate(zip(keys, scenes)):
            words = ln.split()
            if words[0] == "wait":
                past_splash(page, started, int(words[1]))
                continue
            expect(words[0] == "key", "the keyboard script has a line the test cannot type: " + ln)
            page.key("tab" if words[1] == "shift-tab" else words[1], shift=words[1] == "shift-tab")
            wait_scene(page, want, why="after %s (line %d): " % (ln, i + 1))
            frames(page, 1)
        expect(any("EscChaName 1" in ln for ln in page.console), "the keyboard did not finish level 1")
        errors += faults(page)
        outside += page.outside_requests()

    expect(not errors, "console errors:\n  " + "\n  ".join(errors))
    expect(not outside, "requests beyond loopback: %r" % outside)
    print("browser: level 1 by clicks, touches and keys; the store kept; title and rooms as the window draws them")


if __name__ == "__main__":
    cdp.run(main)
