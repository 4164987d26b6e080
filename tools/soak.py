#!/usr/bin/env python3
"""Plays random scripts against the headless game and reports crashes, sanitizer reports and hangs.

Usage: tools/soak.py [--game PATH] [--seed N] [--scripts N] [--steps N] [--timeout S]
                     [--out DIR] [--jobs N] [--one-process]

With --one-process the scripts are joined into one script (a restart between them) and played by a
single process, whose resident memory is sampled; the report gives it at the start, at the end and
at its highest, so a leak over a long round shows as growth.

Every script that finds something is kept under OUT/found/ with its log and output, so it can be
replayed with tests/scripts/run_script.sh (which honours its `#! store` lines). Exits 1 when anything was found.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LAYOUT_DIR = ROOT / "assets" / "layout"
SCRIPT_DIR = ROOT / "tests" / "scripts"

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")


def collect_names(node, into):
    """Every object name in a layout tree, children included."""
    if isinstance(node, dict):
        name = node.get("name")
        if isinstance(name, str) and name:
            into.add(name)
        for value in node.values():
            collect_names(value, into)
    elif isinstance(node, list):
        for value in node:
            collect_names(value, into)


def load_names():
    """Names per layout file stem ('shell', 'level01', ...)."""
    names = {}
    for path in sorted(LAYOUT_DIR.glob("*.json")):
        if path.name == "index.json":
            continue
        found = set()
        collect_names(json.loads(path.read_text(encoding="utf-8")), found)
        names[path.stem] = sorted(found)
    return names


def load_playthroughs():
    """Action lines of each level's playthrough, keyed by level number; checks are left out."""
    runs = {}
    for path in sorted(SCRIPT_DIR.glob("level*_playthrough.script")):
        match = re.match(r"level(\d+)_playthrough", path.stem)
        if not match:
            continue
        lines = []
        for line in path.read_text(encoding="utf-8").splitlines():
            stripped = line.strip()
            # The stores and options a playthrough starts from (e.g. the levels it needs unlocked).
            if stripped.startswith(("#! store ", "#! args ")):
                lines.append(stripped)
                continue
            if not stripped or stripped.startswith("#") or stripped.startswith(("expect", "print")):
                continue
            lines.append(stripped)
        if lines:
            runs[int(match.group(1))] = lines
    return runs


def random_step(rng, names):
    # Taps dominate: they are what moves the game between scenes.
    roll = rng.random()
    if roll < 0.55:
        return f"tap {rng.choice(names)}"
    if roll < 0.62:
        return f"tapat {rng.randint(-20, 820)} {rng.randint(-20, 505)}"
    if roll < 0.65:
        # A press held still long enough to reveal the hotspots, or released at once.
        x, y = rng.randint(-20, 820), rng.randint(-20, 505)
        return f"pointer down {x} {y}\nwait {rng.choice([10, 700])}\npointer up {x} {y}"
    if roll < 0.73:
        return f"tick {rng.randint(1, 48)}"
    if roll < 0.80:
        return f"wait {rng.choice([1, 40, 250, 1000, 3000, 6000])}"
    if roll < 0.85:
        # The phone's keys, and the desktop's keyboard play, hints and reveal.
        return f"key {rng.choice(['back', 'menu', 'tab', 'shift-tab', 'enter', 'left', 'right', 'escape', 'hint', 'reveal', 'unreveal'])}"
    if roll < 0.91:
        return f"dialog {rng.randint(0, 2)}"
    if roll < 0.95:
        return rng.choice(["deactivate", "activate"])
    if roll < 0.97:
        return "restart"
    return "deactivate\nwait 2000\nactivate"


def make_script(rng, steps, names, playthroughs):
    """One random script: sometimes a cut of a playthrough first, so deeper scenes are reached."""
    lines = []
    pool = list(names.get("shell", []))
    if playthroughs and rng.random() < 0.6:
        level = rng.choice(sorted(playthroughs))
        run = playthroughs[level]
        headers = [line for line in run if line.startswith("#! ")]
        actions = [line for line in run if not line.startswith("#! ")]
        cut = rng.randint(1, len(actions))
        lines.extend(headers)
        lines.append(f"# prefix: {cut} lines of level {level}'s playthrough")
        lines.extend(actions[:cut])
        own = names.get(f"level{level:02d}", [])
        # Favour the level being played, but keep a few names from elsewhere.
        pool = pool + own * 4
    else:
        lines.append("wait 5000")
    every = sorted({n for group in names.values() for n in group})
    for _ in range(steps):
        use = pool if pool and rng.random() < 0.85 else every
        lines.append(random_step(rng, use))
    return "\n".join(lines) + "\n"


def run_one(game, workdir, index, text, timeout):
    """Runs one script in its own folder; returns (index, problem or None, folder)."""
    case = workdir / f"run{index:05d}"
    if case.exists():
        shutil.rmtree(case)
    case.mkdir(parents=True)
    script = case / "soak.script"
    script.write_text(text, encoding="utf-8")
    log = case / "game.log"
    data = case / "data"
    data.mkdir()
    extra = []
    for line in text.splitlines():
        if line.startswith("#! store "):
            name, _, body = line[len("#! store "):].partition(" ")
            (data / f"{name}.json").write_text(body, encoding="utf-8")
        elif line.startswith("#! args "):
            extra.extend(shlex.split(line[len("#! args "):]))
    cmd = [str(game), "--headless", "--data-dir", str(data), "--log", str(log),
           *extra, "--script", str(script)]
    try:
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        rc, out, err = done.returncode, done.stdout, done.stderr
        problem = None
    except subprocess.TimeoutExpired as exc:
        rc, out, err = None, exc.stdout or b"", exc.stderr or b""
        problem = f"hang (no end within {timeout:g} s)"
    (case / "stdout.txt").write_bytes(out)
    (case / "stderr.txt").write_bytes(err)
    logged = log.read_text(encoding="utf-8", errors="replace") if log.exists() else ""
    seen = err.decode("utf-8", errors="replace") + "\n" + logged
    if problem is None:
        marks = [m for m in SANITIZER_MARKS if m in seen]
        if marks:
            problem = f"sanitizer report ({', '.join(marks)}), exit {rc}"
        elif rc not in (0, 1):
            problem = f"crash (exit {rc})"
    return index, problem, case, seen


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return None


def one_process(game, out, scripts, timeout):
    """Plays every script in one process; returns (problem or None, samples of resident KiB, taps)."""
    lines = ['#! store pellimore_lek_so_123s {"EscChaName": 10}']
    for text in scripts:
        lines.append("restart")
        lines.extend(line for line in text.splitlines() if not line.startswith("#! "))
    text = "\n".join(lines) + "\n"
    taps = sum(1 for line in lines if line.startswith(("tap ", "tapat ")))
    case = out / "one-process"
    if case.exists():
        shutil.rmtree(case)
    (case / "data").mkdir(parents=True)
    (case / "data" / "pellimore_lek_so_123s.json").write_text('{"EscChaName": 10}', encoding="utf-8")
    (case / "soak.script").write_text(text, encoding="utf-8")
    cmd = [str(game), "--headless", "--data-dir", str(case / "data"), "--log", str(case / "game.log"),
           "--script", str(case / "soak.script")]
    samples = []
    with open(case / "stdout.txt", "wb") as stdout, open(case / "stderr.txt", "wb") as stderr:
        child = subprocess.Popen(cmd, stdout=stdout, stderr=stderr)
        waited = 0.0
        while child.poll() is None and waited < timeout:
            kib = resident_kib(child.pid)
            # The first second is the process starting (and, before exec, this script's own image).
            if kib is not None and waited >= 1.0:
                samples.append(kib)
            try:
                child.wait(timeout=0.2)
            except subprocess.TimeoutExpired:
                waited += 0.2
        if child.poll() is None:
            child.kill()
            child.wait()
            return f"hang (no end within {timeout:g} s)", samples, taps
    seen = (case / "stderr.txt").read_text(encoding="utf-8", errors="replace")
    marks = [m for m in SANITIZER_MARKS if m in seen]
    if marks:
        return f"sanitizer report ({', '.join(marks)})", samples, taps
    if child.returncode not in (0, 1):
        return f"crash (exit {child.returncode})", samples, taps
    shutil.rmtree(case)
    return None, samples, taps


def first_report_line(seen):
    for line in seen.splitlines():
        if any(m in line for m in SANITIZER_MARKS):
            return line.strip()
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "debug" / "pellimore"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scripts", type=int, default=100)
    parser.add_argument("--steps", type=int, default=80)
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds per run")
    parser.add_argument("--out", default="soak-out")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--one-process", action="store_true", help="all scripts in one process, memory sampled")
    args = parser.parse_args()

    game = Path(args.game)
    if not game.is_file():
        print(f"soak: no game binary at {game}", file=sys.stderr)
        return 2
    out = Path(args.out)
    work = out / "work"
    found_dir = out / "found"
    if found_dir.exists():
        shutil.rmtree(found_dir)
    found_dir.mkdir(parents=True)

    names = load_names()
    playthroughs = load_playthroughs()
    rng = random.Random(args.seed)
    # Scripts are made up front so a seed always yields the same set whatever the worker count.
    scripts = [make_script(rng, args.steps, names, playthroughs) for _ in range(args.scripts)]

    if args.one_process:
        problem, samples, taps = one_process(game, out, scripts, args.timeout)
        if samples:
            mib = [kib / 1024 for kib in samples]
            print(f"soak: one process, {len(scripts)} scripts, {taps} taps: resident {mib[0]:.1f} MiB at the start, "
                  f"{mib[-1]:.1f} MiB at the end, {max(mib):.1f} MiB at most ({len(samples)} samples)")
        if problem:
            print(f"FOUND: {problem}: {out / 'one-process' / 'soak.script'}")
            return 1
        return 0

    found = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_one, game, work, i, text, args.timeout)
                   for i, text in enumerate(scripts)]
        for future in concurrent.futures.as_completed(futures):
            index, problem, case, seen = future.result()
            if problem is None:
                shutil.rmtree(case, ignore_errors=True)
                continue
            kept = found_dir / f"seed{args.seed}_script{index:05d}"
            if kept.exists():
                shutil.rmtree(kept)
            shutil.move(str(case), str(kept))
            found.append((index, problem, kept, first_report_line(seen)))

    shutil.rmtree(work, ignore_errors=True)
    for index, problem, kept, detail in sorted(found):
        print(f"FOUND script {index}: {problem}: {kept / 'soak.script'}")
        if detail:
            print(f"    {detail}")
    kinds = {}
    for _, problem, _, _ in found:
        kind = problem.split(" ")[0]
        kinds[kind] = kinds.get(kind, 0) + 1
    summary = ", ".join(f"{n} {k}" for k, n in sorted(kinds.items())) or "nothing"
    print(f"soak: seed {args.seed}, {args.scripts} scripts x {args.steps} steps: "
          f"{len(found)} found ({summary})")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
