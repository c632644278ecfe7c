#!/usr/bin/env python3
"""Prints which platform/ folders include which: one line per edge, "from -> to (files)".

  tools/include-graph.py            the edges of platform/
  tools/include-graph.py --check    also fails (exit 1) on every include that goes up the layer order below
"""
import os
import re
import sys

# Lowest first. A folder includes only folders on the lines above its own.
LAYERS = [
    ["core"],
    ["time", "input", "prefs", "system", "nrbf"],
    ["assets"],
    ["scene", "net"],
    ["physics", "camera", "audio", "ui"],
    ["render", "ads"],
    ["fx", "tween", "anim", "pointer", "scenefile", "services"],
    ["script", "state"],
    ["headless"],
    ["sdl"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^/"]+)/')


def edges(root):
    found = {}
    platform = os.path.join(root, "platform")
    for folder in sorted(os.listdir(platform)):
        path = os.path.join(platform, folder)
        if not os.path.isdir(path):
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) != folder:
                            found.setdefault((folder, m.group(1)), set()).add(os.path.relpath(file, root))
    return found


def level(folder):
    for i, names in enumerate(LAYERS):
        if folder in names:
            return i
    return None


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    check = "--check" in sys.argv[1:]
    found = edges(root)
    bad = []
    for (a, b), files in sorted(found.items()):
        print(f"{a} -> {b} ({len(files)})")
        if check:
            la, lb = level(a), level(b)
            if la is None or lb is None:
                bad.append(f"{a} -> {b}: a folder missing from LAYERS in tools/include-graph.py")
            elif lb >= la:
                bad.append(f"{a} -> {b}: goes up the layers ({', '.join(sorted(files))})")
    for b in bad:
        print("error: " + b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
