#!/usr/bin/python3
"""The browser build's budgets, measured in headless Chromium on loopback, beside the native build.

    /usr/bin/python3 bench/web_bench.py SITE_DIR [--native PELLIMORE_BINARY]

SITE_DIR is the static folder the web build makes. Prints: wasm and JS sizes, raw and gzip (budget:
600 KB gzip together); the first frame after navigation (budget 1 s) and the bytes sent until then;
each scene change, from the
pointer's release to the last draw of the new scene on the page's canvas, the animation frames it took
(budget: the first frame after the input, once the scene's pictures are in) and the frames run after
it that drew nothing (budget: none); animation frames requested and draws
made on still scenes (budget: none); JS heap plus wasm memory on the title, the level select and rooms
of every level (budget 64 MB). With --native it runs bench/memory.sh on that binary after, for the
window's figures in the same run. The page is instrumented from outside (a script the browser runs
before the page's own): the game needs no hook for it.
"""
import argparse
import gzip
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))
import cdp  # noqa: E402

FRAME_MS = 1000 / 60
MB = 1024 * 1024

PROBE = r"""
(() => {
  const B = window.__bench = { draws: [], hidden: 0, rafAsked: 0, frames: [], inputs: [], memory: null };
  // What the player sees is drawn on a canvas in the document; a canvas outside it (a picture
  // rasterised ahead of its scene) is work, but not the scene's drawing.
  const draw = ctx => { if (ctx.canvas && ctx.canvas.isConnected) B.draws.push(performance.now()); else B.hidden++; };
  for (const P of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
    if (!P) continue;
    for (const m of ["drawImage", "fillRect", "clearRect", "fillText", "strokeText", "putImageData", "fill", "stroke", "strokeRect"]) {
      const f = P.prototype[m];
      if (f) P.prototype[m] = function (...a) { draw(this); return f.apply(this, a); };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  B.raf = raf;
  window.requestAnimationFrame = function (cb) {
    B.rafAsked++;
    return raf(ts => { const s = performance.now(); try { cb(ts); } finally { B.frames.push([s, performance.now() - s]); } });
  };
  const keep = r => {
    const inst = r && (r.instance || r);
    if (inst && inst.exports) for (const v of Object.values(inst.exports)) if (v instanceof WebAssembly.Memory) B.memory = v;
    return r;
  };
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const f = WebAssembly[name];
    if (f) WebAssembly[name] = function (...a) { return f.apply(this, a).then(keep); };
  }
  addEventListener("pointerup", () => B.inputs.push(performance.now()), true);
})();
"""


def sizes(site):
    rows = []
    for dirpath, _, files in os.walk(site):
        for f in sorted(files):
            if f.endswith((".wasm", ".js")):
                path = os.path.join(dirpath, f)
                with open(path, "rb") as fh:
                    data = fh.read()
                rows.append((os.path.relpath(path, site), len(data), len(gzip.compress(data, 9))))
    return rows


def wait_scene(page, n, timeout=20):
    cdp.wait_scene(page, n, timeout=timeout, poll=0.02)


def renderer_rss(browser):
    """Private resident memory (RssAnon) of this browser's page processes: decoded pictures and
    canvases live there, outside the JS heap and the wasm memory."""
    parent, cmd = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                parent[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd[int(pid)] = f.read()
        except (OSError, IndexError, ValueError):
            pass

    def ours(pid):
        while pid > 1:
            if pid == browser.proc.pid:
                return True
            pid = parent.get(pid, 0)
        return False
    total = 0
    for pid, line in cmd.items():
        if b"--type=renderer" in line and ours(pid):
            try:
                with open("/proc/%d/status" % pid) as f:
                    total += next(int(ln.split()[1]) for ln in f if ln.startswith("RssAnon:")) * 1024
            except (OSError, StopIteration):
                pass
    return total


def memory(page, browser):
    # What is held, not what waits for the collector (dropped canvases free their pixels on collection).
    page.send("HeapProfiler.collectGarbage")
    page.pump(0.3)
    heap = page.send("Runtime.getHeapUsage")
    wasm = page.evaluate("__bench.memory ? __bench.memory.buffer.byteLength : -1")
    return heap["usedSize"], heap["totalSize"], wasm, renderer_rss(browser)


def still(page, seconds):
    """Animation frames asked for and draws made during SECONDS on a scene nobody touches, and the
    renderer's main-thread busy share."""
    count = "[__bench.rafAsked, __bench.draws.length + __bench.hidden]"
    before = page.evaluate(count)
    m0 = {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    page.pump(seconds)
    after = page.evaluate(count)
    m1 = {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    busy = (m1["TaskDuration"] - m0["TaskDuration"]) / seconds
    return after[0] - before[0], after[1] - before[1], busy


def change(page, x, y, want, area):
    """Clicks canvas point (X, Y), waits for scene WANT and settles; the scene change's figures: from
    the release to the last draw on screen, the animation frames run in that time and the longest,
    and the frames run after it that drew nothing."""
    n_in = page.evaluate("__bench.inputs.length")
    page.click(*cdp.canvas_point(area, x, y))
    wait_scene(page, want)
    page.pump(0.6)
    t_in, draws, frames = page.evaluate(
        "[__bench.inputs[%d], __bench.draws.filter(t => t >= __bench.inputs[%d]), __bench.frames]" % (n_in, n_in))
    if not draws:
        return None
    # The change is the first run of draws after the input: it ends at the first gap of 50 ms.
    end = draws[0]
    for t in draws[1:]:
        if t - end > 50:
            break
        end = t
    waited = [f for f in frames if t_in <= f[0] <= end]
    longest = max((f[1] for f in waited), default=0.0)
    empty = [f for f in frames if f[0] > end and not any(f[0] <= t <= f[0] + f[1] for t in draws)]
    return end - t_in, len(waited), longest, len(empty)


def run(site, width, height):
    out = {}
    with cdp.StaticServer(site) as server, cdp.Browser() as browser:
        page = browser.new_page()
        page.send("Performance.enable")
        page.send("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        page.set_viewport(width, height)
        page.navigate(server.url)
        wait_scene(page, 2, timeout=30)
        page.pump(1.0)
        first = page.evaluate("[__bench.draws[0], performance.getEntriesByType('navigation')[0].loadEventEnd]")
        out["first_frame_ms"], out["load_ms"] = first
        out["first_visit"] = (sum(e["bytes"] for e in server.served), len(server.served))
        # Every level open, through the store the game wrote on its first start.
        keys = page.evaluate("Object.keys(localStorage).filter(k => (localStorage[k] || '').includes('EscChaName'))")
        if keys:
            page.evaluate("localStorage[%s] = JSON.stringify({EscChaName: 9})" % json.dumps(keys[0]))
        else:
            page.evaluate("localStorage['pellimore_lek_so_123s'] = JSON.stringify({EscChaName: 9})")
        page.console.clear()
        page.reload()
        wait_scene(page, 2, timeout=30)
        page.pump(6.0)   # the splash
        area = cdp.canvas_area(page)
        mem = [("title",) + memory(page, browser)]
        idle = [("title",) + still(page, 3)]
        changes = []

        def go(x, y, want, label, room=True):
            changes.append((label,) + (change(page, x, y, want, area) or (None, 0, 0, 0)))
            if room is not None:
                page.pump(1.5)
                mem.append((label,) + memory(page, browser))

        go(400, 342, 3, "level select")
        idle.append(("level select",) + still(page, 3))
        # A level's first room is its pictures' first load; 5 and 6 again are scenes whose pictures are in.
        go(192, 178, 5, "level 1, scene 5")
        go(612, 416, 5, "level 1, tutorial closed", room=None)
        idle.append(("level 1, scene 5",) + still(page, 3))
        go(593, 254, 6, "level 1, scene 6")
        go(48, 437, 5, "level 1, back to 5 (pictures in)")
        go(593, 254, 6, "level 1, 6 again (pictures in)")
        go(48, 437, 5, "level 1, back to 5 again")
        for level, x, y, sc in [(2, 296, 178, 13), (3, 400, 178, 31), (4, 504, 178, 52), (5, 608, 178, 73),
                                (6, 192, 310, 93), (7, 296, 310, 115), (8, 400, 310, 133), (9, 504, 310, 154),
                                (10, 608, 310, 174)]:
            go(38, 36, 2, "title from a level", room=None)
            go(400, 342, 3, "level select", room=None)
            go(x, y, sc, "level %d, scene %d" % (level, sc))
        idle.append(("level 10, scene 174",) + still(page, 3))
        out.update(mem=mem, idle=idle, changes=changes, errors=page.errors, outside=page.outside_requests())
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--native", help="the native pellimore binary, for bench/memory.sh beside")
    ap.add_argument("--size", default="1600x970", help="the desktop viewport, WxH")
    a = ap.parse_args()
    w, h = map(int, a.size.split("x"))

    rows = sizes(a.site)
    print("files (raw / gzip -9):")
    for name, raw, gz in rows:
        print("  %-30s %9.1f KB %9.1f KB" % (name, raw / 1024, gz / 1024))
    total = sum(r[2] for r in rows)
    print("wasm + JS gzip: %.1f KB (budget 600 KB)%s" % (total / 1024, "" if total <= 600 * 1024 else "  OVER"))

    r = run(a.site, w, h)
    print("first frame: %.0f ms after navigation (budget 1000 ms); load event %.0f ms" % (r["first_frame_ms"], r["load_ms"]))
    print("first visit: %.1f KB in %d files sent until the title (the site's shell, which the service worker keeps)"
          % (r["first_visit"][0] / 1024, r["first_visit"][1]))
    print("scene changes (release to the last draw of the new scene on screen; frames run; longest frame;"
          " frames after it with no draw):")
    for label, ms, frames, longest, empty in r["changes"]:
        if ms is None:
            print("  %-34s no draw after the input" % label)
        else:
            flag = "" if frames <= 1 and longest <= FRAME_MS else "  over one frame"
            flag += "  empty frames" if empty else ""
            print("  %-34s %6.1f ms %2d frames, longest %5.1f ms, %d empty%s" % (label, ms, frames, longest, empty, flag))
    print("still scenes (3 s each): animation frames asked, draws, main thread busy")
    for label, rafs, draws, busy in r["idle"]:
        print("  %-34s %4d frames %5d draws %5.1f %%" % (label, rafs, draws, busy * 100))
    print("memory: JS heap used / total, wasm memory, heap used + wasm (budget 64 MB); the page process's private RSS")
    worst = 0
    for label, used, total_heap, wasm, rss in r["mem"]:
        s = used + max(wasm, 0)
        worst = max(worst, s)
        print("  %-34s %6.1f / %6.1f MB %6.1f MB %6.1f MB   %6.1f MB" % (
            label, used / MB, total_heap / MB, wasm / MB, s / MB, rss / MB))
    print("largest JS heap + wasm: %.1f MB" % (worst / MB))
    if r["errors"]:
        print("console errors:\n  " + "\n  ".join(r["errors"]))
    if r["outside"]:
        print("requests beyond loopback: %r" % r["outside"])
    if a.native:
        print("\nthe native window, in the same run:")
        sys.stdout.flush()
        subprocess.run(["bash", os.path.join(ROOT, "bench", "memory.sh"), a.native])


if __name__ == "__main__":
    cdp.run(main)
