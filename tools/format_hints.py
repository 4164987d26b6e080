#!/usr/bin/env python3
"""Writes the rooms' solution chains in the house form: the level, then one area and one step per
line, in the order the file gives them, so a person can read a room's chain as a list.

    tools/format_hints.py assets/hints/level*.json           rewrites the files
    tools/format_hints.py --check assets/hints/level*.json   exits 1 when one is not in that form
"""
import json
import sys

INDENT = " "


def inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def format_chain(doc):
    lines = ["{"]
    keys = list(doc.keys())
    for i, key in enumerate(keys):
        value = doc[key]
        comma = "," if i < len(keys) - 1 else ""
        if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
            lines.append(f'{INDENT}{inline(key)}: [')
            for j, item in enumerate(value):
                lines.append(INDENT * 2 + inline(item) + ("," if j < len(value) - 1 else ""))
            lines.append(f"{INDENT}]{comma}")
        else:
            lines.append(f"{INDENT}{inline(key)}: {inline(value)}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    wrong = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        formatted = format_chain(json.loads(text))
        if formatted == text:
            continue
        if check:
            wrong.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    for path in wrong:
        print(f"{path}: not in the house form; run tools/format_hints.py {path}", file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
