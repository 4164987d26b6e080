#!/usr/bin/env python3
"""Writes scene layouts in the house form: one placed object per line, children indented under
their parent, so that a person can read and edit a scene at a glance.

    tools/format_layout.py assets/layout/*.json           rewrites the files
    tools/format_layout.py --check assets/layout/*.json   exits 1 when one is not in that form
"""
import json
import sys

INDENT = " "


def inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def object_lines(obj, depth):
    """One line for the object; its children follow, one line each, one level deeper."""
    pad = INDENT * depth
    children = obj.get("children")
    if not children:
        return [pad + inline(obj)]
    own = {k: v for k, v in obj.items() if k != "children"}
    head = inline(own)[:-1] + ', "children": ['
    lines = [pad + head]
    for i, child in enumerate(children):
        child_lines = object_lines(child, depth + 1)
        if i < len(children) - 1:
            child_lines[-1] += ","
        lines += child_lines
    lines.append(pad + "]}")
    return lines


def objects_block(objects, depth):
    lines = []
    for i, obj in enumerate(objects):
        obj_lines = object_lines(obj, depth)
        if i < len(objects) - 1:
            obj_lines[-1] += ","
        lines += obj_lines
    return lines


def with_objects(holder, depth):
    """A scene or slot bar: its own members inline, then its objects one per line."""
    pad = INDENT * depth
    own = {k: v for k, v in holder.items() if k != "objects"}
    objects = holder.get("objects", [])
    head = (inline(own)[:-1] + ", " if own else "{") + '"objects": ['
    if not objects:
        return [pad + head + "]}"]
    return [pad + head] + objects_block(objects, depth + 1) + [pad + "]}"]


def format_layout(doc):
    parts = []
    for key, value in doc.items():
        pad = INDENT
        if key == "scenes":
            lines = [pad + '"scenes": {']
            items = list(value.items())
            for i, (number, scene) in enumerate(items):
                scene_lines = with_objects(scene, 2)
                scene_lines[0] = INDENT * 2 + inline(number) + ": " + scene_lines[0].lstrip()
                if i < len(items) - 1:
                    scene_lines[-1] += ","
                lines += scene_lines
            lines.append(pad + "}")
        elif key == "slots":
            lines = with_objects(value, 1)
            lines[0] = pad + '"slots": ' + lines[0].lstrip()
        elif key == "persistent":
            lines = [pad + '"persistent": ['] + objects_block(value, 2) + [pad + "]"]
        elif key in ("things", "pictures") and isinstance(value, dict) and value:
            # One thing, or one picture with what it draws, per line.
            items = list(value.items())
            lines = [pad + inline(key) + ": {"]
            for i, (name, entry) in enumerate(items):
                lines.append(INDENT * 2 + inline(name) + ": " + inline(entry) + ("," if i < len(items) - 1 else ""))
            lines.append(pad + "}")
        else:
            lines = [pad + inline(key) + ": " + inline(value)]
        parts.append(lines)
    out = ["{"]
    for i, lines in enumerate(parts):
        if i < len(parts) - 1:
            lines[-1] += ","
        out += lines
    out.append("}")
    return "\n".join(out) + "\n"


def main(args):
    check = args[:1] == ["--check"]
    files = args[1:] if check else args
    bad = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        doc = json.loads(text)
        # The index is a list of file names, not a layout: it keeps its own form.
        if not isinstance(doc, dict):
            continue
        formatted = format_layout(doc)
        if json.loads(formatted) != doc:
            raise SystemExit(f"{path}: formatting would change the layout")
        if formatted != text:
            if check:
                bad.append(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(formatted)
    for path in bad:
        print(f"{path} is not in the house form: run tools/format_layout.py {path}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
