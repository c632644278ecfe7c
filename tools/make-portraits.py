#!/usr/bin/env python3
"""Draws the pictures of the unlockable characters for the gift's character button: each character of the family
standing in the lilac frame (sprites/ui/room/character_frame.svg), made of the character's own parts in their
first outfit. Run from the repository root; writes assets/sprites/ui/room/portrait_<who>.svg."""
import json
import re
from pathlib import Path

ROOT = Path("assets/sprites")
WHO = ["mum", "dad", "grandma", "girl", "boy", "baby"]
COLUMN = {w: i for i, w in enumerate(WHO)}


def rig_table():
    rows = {}
    for line in (ROOT / "characters/README.md").read_text().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 8 and (cells[2].startswith("(") or cells[0].startswith("height")):
            rows[cells[0]] = cells
    return rows


def offset(rows, key, who):
    x, y = rows[key][2 + COLUMN[who]].strip("()").split(",")[:2]
    return float(x), float(y)


def svg_part(path, prefix):
    text = path.read_text()
    m = re.search(r"<svg[^>]*width=\"([\d.]+)\"[^>]*height=\"([\d.]+)\"[^>]*>(.*)</svg>", text, re.S)
    w, h, body = float(m.group(1)), float(m.group(2)), m.group(3)
    body = re.sub(r'id="([^"]+)"', lambda g: 'id="%s%s"' % (prefix, g.group(1)), body)
    body = re.sub(r"url\(#([^)]+)\)", lambda g: "url(#%s%s)" % (prefix, g.group(1)), body)
    pivot = json.loads(Path(str(path) + ".json").read_text())["pivot"]
    return w, h, pivot, body


def portrait(who, rows):
    height = float(rows["height (top of the head)"][2 + COLUMN[who]])
    s = 210 / (height * 100)
    foot_y = 160 + height * 100 * s / 2
    body = offset(rows, "Body", who)
    head = tuple(a + b for a, b in zip(body, offset(rows, "Head", who)))
    parts = []  # (file, world pivot) back to front
    for leg in ("LeftLeg", "RightLeg"):
        o = offset(rows, leg, who)
        parts.append((leg, (body[0] + o[0], body[1] + o[1])))
    parts += [("Body", body), ("Pants_0", body), ("Dress_0", body), ("Head", head)]
    for face, key in (("Eyes_Open", "Eyes_Open, Eyes_Closed"), ("Mouth", "Mouth")):
        o = offset(rows, key, who)
        parts.append((face, (head[0] + o[0], head[1] + o[1])))
    for side in ("Left", "Right"):
        a1 = offset(rows, side + "Arm_1", who)
        p1 = (body[0] + a1[0], body[1] + a1[1])
        a2 = offset(rows, "LeftArm_2, RightArm_2", who)
        p2 = (p1[0] + a2[0], p1[1] + a2[1])
        a3 = offset(rows, "LeftArm_3, RightArm_3", who)
        p3 = (p2[0] + a3[0], p2[1] + a3[1])
        parts += [(side + "Arm_1", p1), (side + "Arm_2", p2), (side + "Arm_3", p3)]
    frame = (ROOT / "ui/room/character_frame.svg").read_text()
    inner = re.search(r"<svg[^>]*>(.*)</svg>", frame, re.S).group(1)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="320" height="320" viewBox="0 0 320 320">', inner]
    for i, (name, (x, y)) in enumerate(parts):
        w, h, pivot, svg = svg_part(ROOT / "characters" / who / (name + ".svg"), "p%d_" % i)
        px, py = 160 + x * 100 * s, foot_y - y * 100 * s
        tx, ty = px - pivot[0] * w * s, py - (1 - pivot[1]) * h * s
        out.append('<g transform="translate(%.2f %.2f) scale(%.4f)">%s</g>' % (tx, ty, s, svg))
    out.append("</svg>\n")
    target = ROOT / "ui/room" / ("portrait_%s.svg" % who)
    target.write_text("\n".join(out))
    (ROOT / "ui/room" / ("portrait_%s.svg.json" % who)).write_text('{"pivot": [0.5, 0.5]}\n')


rows = rig_table()
for who in WHO:
    portrait(who, rows)
