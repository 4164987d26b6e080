"""Turns a game script's `tap NAME` lines into canvas points a pointer can click, with the native
headless runner as the judge: the object's place comes from the runner (`print objects`), its size
from the layouts, and each point is kept only when the runner's own `tapat` there hits that object.
The result is the list of clicks with the scene each one must leave the game in."""
import json
import os
import re
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(game, lines, data_dir, extra=()):
    """Runs LINES through the headless game on an emptied DATA_DIR; returns its printed lines."""
    os.makedirs(data_dir, exist_ok=True)
    for name in os.listdir(data_dir):
        os.remove(os.path.join(data_dir, name))
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    r = subprocess.run([game, "--headless", "--data-dir", data_dir, "--lang", "en", *extra],
                       input="\n".join(lines) + "\n", capture_output=True, text=True, env=env, timeout=120)
    if r.returncode not in (0, 1):
        raise RuntimeError("the headless game failed (%d):\n%s" % (r.returncode, r.stderr[-2000:]))
    return r.stdout.splitlines()


def sizes():
    """Width and height of every named object in the layouts, children included."""
    out = {}

    def walk(objects):
        for o in objects:
            if "name" in o and "rect" in o:
                out.setdefault(o["name"], (o["rect"][2], o["rect"][3]))
            walk(o.get("children", []))

    layout_dir = os.path.join(ROOT, "assets", "layout")
    for f in sorted(os.listdir(layout_dir)):
        if not f.endswith(".json") or f == "index.json":
            continue
        with open(os.path.join(layout_dir, f)) as fh:
            d = json.load(fh)
        for s in d.get("scenes", {}).values():
            walk(s.get("objects", []))
        slots = d.get("slots", {})
        walk(slots.get("objects", []) if isinstance(slots, dict) else [])
        walk(d.get("persistent", []))
    return out


def _candidates(x, y, w, h):
    yield x + w // 2, y + h // 2
    for fy in (0.25, 0.75, 0.5, 0.1, 0.9):
        for fx in (0.5, 0.25, 0.75, 0.1, 0.9):
            yield int(x + w * fx), int(y + h * fy)


def script_lines(script):
    with open(script) as f:
        return [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]


def pointer_lines(steps, after=None):
    """The runner's lines that replay STEPS by pointer; AFTER maps a step's index to lines to add after it."""
    out = []
    for i, (kind, value, _) in enumerate(steps):
        if kind == "click":
            out += ["pointer down %d %d" % value, "pointer up %d %d" % value]
        elif kind == "wait":
            out.append("wait %d" % value)
        else:
            out.append(kind)
        out += (after or {}).get(i, [])
    return out


def click_plan(game, lines, data_dir):
    """[(kind, value, scene after)] for the script LINES: ('click', (x, y), scene) for each tap,
    ('wait', ms, scene) for each wait, ('restart', None, scene) for each restart; checks are left to the
    native run of the script itself."""
    size = sizes()
    prefix, plan = [], []
    for ln in lines:
        words = ln.split()
        if words[0] in ("wait", "restart"):
            prefix.append(ln)
            scene = int(run(game, prefix + ["print scene"], data_dir)[-1].split()[-1])
            plan.append((words[0], int(words[1]) if words[0] == "wait" else None, scene))
        elif words[0] == "tap":
            name = words[1]
            out = run(game, prefix + ["print objects"], data_dir)[-1]
            m = re.search(r"(?:^|\s)%s\[look \d+ at (-?\d+),(-?\d+)" % re.escape(name), out)
            if not m or name not in size:
                raise RuntimeError("no place for %s in: %s" % (name, out))
            x, y = int(m.group(1)), int(m.group(2))
            for cx, cy in _candidates(x, y, *size[name]):
                if not (0 <= cx < 800 and 0 <= cy < 485):
                    continue
                last = run(game, prefix + ["tapat %d %d" % (cx, cy)], data_dir)[-1]
                hit = re.match(r"tapped at \d+ \d+ on (\S+), scene (\d+)", last)
                if hit and hit.group(1) == name:
                    plan.append(("click", (cx, cy), int(hit.group(2))))
                    # The rest of the plan follows the game as the pointer leaves it.
                    prefix += ["pointer down %d %d" % (cx, cy), "pointer up %d %d" % (cx, cy)]
                    break
            else:
                raise RuntimeError("no point of %s at %d,%d hits it" % (name, x, y))
    # Presses and releases lead where the taps led.
    end = int(run(game, prefix + ["print scene"], data_dir)[-1].split()[-1])
    if plan and end != plan[-1][2]:
        raise RuntimeError("the clicks end on scene %d, the taps on %d" % (end, plan[-1][2]))
    return plan
