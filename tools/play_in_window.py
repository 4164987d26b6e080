#!/usr/bin/env python3
"""Plays the real game window under Xvfb by object names and takes a screenshot after each step.

    tools/play_in_window.py BUILD/pellimore OUTDIR STEP...

The screen is 1280x720 unless PM_SCREEN=WxH says otherwise; PM_ARGS adds options for the game. A STEP is an object name (a click at its centre, from the layouts), `wait:MS`, `key:NAME`
(an xdotool key such as Escape), or `shot:NAME` (a screenshot OUTDIR/NAME.png). The canvas keeps its
shape in the window (letterboxed) unless PM_ARGS names a phone device, which stretches it over W x H.
"""
import json
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = (int(v) for v in os.environ.get("PM_SCREEN", "1280x720").split("x"))


def layout_centres():
    """Canvas centre of every named object, at its on-canvas point when it has one."""
    centres = {}
    index = json.load(open(os.path.join(ROOT, "assets/layout/index.json")))

    def walk(objects, ox, oy):
        for o in objects:
            x, y, w, h = o["rect"]
            if "showAt" in o:
                x, y = o["showAt"]
            centres.setdefault(o["name"], (ox + x + w / 2, oy + y + h / 2))
            walk(o.get("children", []), ox + x, oy + y)

    for name in index:
        doc = json.load(open(os.path.join(ROOT, "assets/layout", name)))
        walk(doc.get("persistent", []), 0, 0)
        walk(doc.get("slots", {}).get("objects", []), 0, 0)
        for scene in doc.get("scenes", {}).values():
            walk(scene.get("objects", []), 0, 0)
    return centres


def canvas_to_window(x, y, extra):
    """Window pixel of canvas point (x, y), through the letterbox the window draws the canvas in."""
    phone = any(d in extra for d in ("android", "iphone", "ipad")) and "--device" in extra
    if phone:
        return int(x * W / 800), int(y * H / 485)
    scale = min(W / 800, H / 485)
    aw, ah = min(W, int(800 * scale + 0.5)), min(H, int(485 * scale + 0.5))
    return (W - aw) // 2 + int(x * aw / 800), (H - ah) // 2 + int(y * ah / 485)


def main():
    game, out, steps = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (W, H), "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    time.sleep(1)
    extra = os.environ.get("PM_ARGS", "").split()
    game_proc = subprocess.Popen([game, "--data-dir", os.path.join(out, "data"), "--log", os.path.join(out, "game.log")]
                                 + extra, env=env)
    try:
        wid = subprocess.check_output(["xdotool", "search", "--sync", "--name", "Pellimore"], env=env).split()[0]
        subprocess.call(["xdotool", "windowmove", wid, "0", "0"], env=env)
        subprocess.call(["xdotool", "windowsize", wid, str(W), str(H)], env=env)
        time.sleep(6)
        centres = layout_centres()
        for step in steps:
            if step.startswith("wait:"):
                time.sleep(int(step[5:]) / 1000)
            elif step.startswith("key:"):
                subprocess.call(["xdotool", "key", step[4:]], env=env)
                time.sleep(0.4)
            elif step.startswith("shot:"):
                subprocess.call(["import", "-window", "root", os.path.join(out, step[5:] + ".png")], env=env)
            else:
                x, y = centres[step]
                wx, wy = canvas_to_window(x, y, extra)
                subprocess.call(["xdotool", "mousemove", str(wx), str(wy), "click", "1"], env=env)
                time.sleep(0.5)
    finally:
        game_proc.terminate()
        game_proc.wait()
        xvfb.terminate()


if __name__ == "__main__":
    main()
