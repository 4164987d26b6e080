#!/usr/bin/env python3
"""Checks the house rules of the source tree: layers include only downwards, no two folders
include each other (directly or round a longer circle), and only the platform layer and the
programs above host/ reach SDL, curl or the file system. Prints every breach with its file and line; exits 1 when there is one."""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))

# Lower numbers are lower layers; a file may include its own layer and those below.
LAYERS = [
    ("platform/", 0), ("support/", 1), ("app/", 2), ("game/", 3), ("host/", 4), ("programs/", 5),
]
# Folders whose code must talk to the system only through platform/ interfaces.
ABOVE_PLATFORM = ("support/", "app/", "game/", "host/")
SYSTEM_HEADERS = re.compile(r"#include\s*<(SDL[^>]*|curl/[^>]*|fstream|filesystem|unistd\.h|fcntl\.h|"
                            r"sys/stat\.h|dirent\.h|stdio\.h)>")
FILE_CALLS = re.compile(r"\b(fopen|freopen|FILE\s*\*|std::ifstream|std::ofstream|std::fstream|open\s*\(\s*\")")
# The support library's folders keep the classes where the library's own layout puts them: utils/
# holds both the base helpers (Log, Dispatcher, LocalStoreUtil) that every folder uses and the
# share and rate flows, which read the settings of model/, the record of ads/ and the player facts
# of analytics/; bridges/ build on the event and size types of ads/mediator/, whose adapters drive
# the bridges; utils/' field enumeration reports its failures on debug/'s channelled log, which
# writes through utils/' Log. These folders may reach each other; no other folder may join them.
KNOWN_CIRCLE = {"support/ads", "support/analytics", "support/bridges", "support/debug", "support/model",
                "support/utils"}
INCLUDE = re.compile(r'#include\s*"([^"]+)"')


def layer_of(path):
    for prefix, rank in LAYERS:
        if path.startswith(prefix):
            return rank
    return None


def folder_of(path):
    """The unit of the folder graph: a folder of its own, the support library's folders as the
    library names them (ads/ with its model/ and mediator/), and main() apart from the
    interfaces it lives beside."""
    if path == "programs/main.cpp":
        return "programs/main"
    parts = path.split("/")
    if parts[0] == "support" and len(parts) > 2:
        return "support/" + parts[1]
    return os.path.dirname(path) or "."


def sources():
    for top in ("platform", "support", "app", "game", "host", "programs"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, ROOT), full


def find_cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                out.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main():
    breaches = []
    edges = {}
    witness = {}
    for rel, full in sources():
        rank = layer_of(rel)
        with open(full, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            m = INCLUDE.search(line)
            if m:
                target = m.group(1)
                target_rank = layer_of(target)
                if target_rank is not None and rank is not None and target_rank > rank:
                    breaches.append(f"{rel}:{number}: includes {target}, a layer above its own")
                a, b = folder_of(rel), folder_of(target)
                if target_rank is not None and a != b:
                    edges.setdefault(a, set()).add(b)
                    witness.setdefault((a, b), f"{rel}:{number}")
            if rel.startswith(ABOVE_PLATFORM):
                if SYSTEM_HEADERS.search(line) or FILE_CALLS.search(line):
                    breaches.append(f"{rel}:{number}: reaches the system outside platform/: {line.strip()}")
    for cycle in find_cycles(edges):
        if set(cycle) <= KNOWN_CIRCLE:
            continue
        pairs = [f"{a} -> {b} ({witness[(a, b)]})" for a in cycle for b in cycle if (a, b) in witness]
        breaches.append("folders that include each other: " + ", ".join(cycle) + "\n    " + "\n    ".join(pairs))
    for b in breaches:
        print(b)
    print(f"{len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
