"""The driver against a small page of its own: input lands at the canvas points it names, as the
pointer type it names; keys, console errors, reloads and screenshots come through. Exit 77 when
chromium or python3-websocket is missing."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from cdp import expect  # noqa: E402




def main():
    work = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(work, exist_ok=True)
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")
    with cdp.StaticServer(fixture) as server, cdp.Browser() as browser:
        page = browser.new_page()
        page.set_viewport(1000, 500)
        page.navigate(server.url)
        area = cdp.canvas_area(page)
        # 1000x500 letterboxes the canvas at 500/485 with bars beside it.
        expect(abs(area[3] - 500) < 1 and abs(area[0] - (1000 - 800 * 500 / 485) / 2) < 1, "canvas area %r" % (area,))

        page.click(*cdp.canvas_point(area, 700, 400))
        page.key("tab")
        seen = page.evaluate("seen")
        expect(seen[:3] == [["pointerdown", "mouse", 700, 400], ["pointerup", "mouse", 700, 400], ["click", "mouse", 700, 400]]
               and seen[3] == ["key", "Tab"], "mouse and key: %r" % seen)

        page.set_viewport(740, 360, mobile=True, touch=True)
        page.reload()
        expect(page.evaluate("localStorage.visits") == "2", "the store did not survive the reload")
        area = cdp.canvas_area(page)
        page.tap(*cdp.canvas_point(area, 50, 50))
        page.pump(0.3)
        seen = page.evaluate("seen")
        expect(["pointerdown", "touch", 50, 50] in seen and ["pointerup", "touch", 50, 50] in seen
               and any(e[0] == "click" for e in seen), "touch: %r" % seen)

        shot = cdp.canvas_shot(page, os.path.join(work, "fixture.png"))
        # The yellow square fills the top left 100x100 of the canvas: the shot is the canvas alone.
        px = subprocess.run(["convert", shot, "-format", "%[pixel:p{50,50}] %[pixel:p{150,150}] %w", "info:"],
                            capture_output=True, text=True).stdout.split()
        expect(px[2] == "800", "shot width " + px[2])
        expect(px[0] in ("srgb(224,192,32)", "srgba(224,192,32,1)"), "inside the square: " + px[0])
        expect(px[1] in ("srgb(32,64,128)", "srgba(32,64,128,1)"), "outside the square: " + px[1])

        expect(page.errors == [], "errors on a clean page: %r" % page.errors)
        page.navigate(server.url + "#fail")
        page.reload()
        page.pump(0.2)
        expect(any("fixture asked to fail" in e for e in page.errors), "console error not seen: %r" % page.errors)
        expect(page.outside_requests() == [], "requests beyond loopback: %r" % page.outside_requests())
    print("driver: input, keys, touch, reload, screenshot and console all come through")


if __name__ == "__main__":
    cdp.run(main)
