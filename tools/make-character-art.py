#!/usr/bin/env python3
"""Draws the family's character rigs and garments as SVG parts (assets/sprites/characters/).

Each part is drawn in world units around its own pivot (x right, y up) and written out at 100 px per unit
with its .svg.json pivot. Run it again after changing a character: it rewrites every part and prints the
rig table that assets/sprites/characters/README.md lists.

    python3 tools/make-character-art.py [--table]
"""

import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites", "characters")
PLUM = "#5E4A5E"
PLUM_LIGHT = "#8E7AA6"
WHITE = "#FFFFFF"


def f(v):
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Canvas:
    """A part's picture: shapes in world units around the pivot, the canvas bounds in units."""

    def __init__(self, xmin, xmax, ymin, ymax):
        self.xmin, self.xmax, self.ymin, self.ymax = xmin, xmax, ymin, ymax
        self.items = []

    def X(self, x):
        return (x - self.xmin) * 100

    def Y(self, y):
        return (self.ymax - y) * 100

    def P(self, x, y):
        return f(self.X(x)) + " " + f(self.Y(y))

    def add(self, s):
        self.items.append(s)

    @staticmethod
    def attrs(fill, opacity=None, stroke=None, width=None, cap=None):
        a = ' fill="%s"' % fill
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, f(width * 100))
            a += ' stroke-linecap="%s" stroke-linejoin="round"' % (cap or "round")
        if opacity is not None:
            a += ' opacity="%s"' % opacity
        return a

    def ellipse(self, cx, cy, rx, ry, fill, opacity=None):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                 % (f(self.X(cx)), f(self.Y(cy)), f(rx * 100), f(ry * 100), self.attrs(fill, opacity)))

    def circle(self, cx, cy, r, fill, opacity=None):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (f(self.X(cx)), f(self.Y(cy)), f(r * 100),
                                                        self.attrs(fill, opacity)))

    def rect(self, x0, y0, x1, y1, r, fill, opacity=None):
        """Rounded rectangle between two corners (units)."""
        x, y = min(x0, x1), max(y0, y1)
        w, h = abs(x1 - x0), abs(y1 - y0)
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>'
                 % (f(self.X(x)), f(self.Y(y)), f(w * 100), f(h * 100), f(r * 100), self.attrs(fill, opacity)))

    def path(self, d, fill, opacity=None, stroke=None, width=None, cap=None):
        self.add('<path d="%s"%s/>' % (d, self.attrs(fill, opacity, stroke, width, cap)))

    def line(self, pts, stroke, width, opacity=None):
        d = "M" + " L".join(self.P(x, y) for x, y in pts)
        self.path(d, "none", opacity, stroke, width)

    def quad(self, p0, c, p1, stroke, width, opacity=None):
        d = "M%s Q%s %s" % (self.P(*p0), self.P(*c), self.P(*p1))
        self.path(d, "none", opacity, stroke, width)

    def poly(self, pts, fill, opacity=None):
        d = "M" + " L".join(self.P(x, y) for x, y in pts) + " Z"
        self.path(d, fill, opacity)

    def star(self, cx, cy, r, fill):
        import math
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d = "M" + " L".join(self.P(x, y) for x, y in pts) + " Z"
        self.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                 % (d, fill, fill, f(r * 30)))

    def heart(self, cx, cy, s, fill, opacity=None):
        d = ("M%s C%s %s %s C%s %s %s Z"
             % (self.P(cx, cy - s * 0.9), self.P(cx - s * 1.4, cy - s * 0.1), self.P(cx - s * 0.7, cy + s * 0.95),
                self.P(cx, cy + s * 0.35), self.P(cx + s * 0.7, cy + s * 0.95), self.P(cx + s * 1.4, cy - s * 0.1),
                self.P(cx, cy - s * 0.9)))
        self.path(d, fill, opacity)

    def write(self, path):
        w = round((self.xmax - self.xmin) * 100)
        h = round((self.ymax - self.ymin) * 100)
        pivot = [round(-self.xmin / (self.xmax - self.xmin), 4), round(-self.ymin / (self.ymax - self.ymin), 4)]
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                      % (w, h, w, h))
            out.write("\n".join(self.items) + "\n</svg>\n")
        with open(path + ".json", "w") as out:
            out.write(json.dumps({"pivot": pivot}) + "\n")
        return w, h, pivot


# The family. Lengths in world units; y up from the feet.
BASE = dict(neck=0.06, hipDrop=0.12, eyeDx=0.42, lashes=False, skirt=False)
FAMILY = {
    "mum": dict(BASE, leg=1.12, torso=0.88, sw=0.3, hw=0.27, lw=0.15, aw=0.15, a1=0.42, a2=0.38, hr=0.085,
                frx=0.33, fry=0.35, head=0.89, skin="#F6D2B5", skinShade="#EBBC9C", hair="#A0603C",
                hairShade="#86492C", style="long", shoe="#F08580", lashes=True, skirt=True, eye=(0.045, 0.06)),
    "dad": dict(BASE, leg=1.15, torso=0.94, sw=0.37, hw=0.3, lw=0.18, aw=0.17, a1=0.44, a2=0.4, hr=0.095,
                frx=0.34, fry=0.36, head=0.9, skin="#B97A55", skinShade="#A26744", hair="#3B2C2C",
                hairShade="#2A1F1F", style="quiff", shoe="#8E7AA6", brows=True, moustache=True, eye=(0.045, 0.058)),
    "grandma": dict(BASE, leg=1.0, torso=0.86, neck=0.05, sw=0.31, hw=0.32, lw=0.16, aw=0.15, a1=0.4, a2=0.36,
                    hr=0.085, frx=0.33, fry=0.34, head=0.89, skin="#E4B08C", skinShade="#D49C77", hair="#ECE8F0",
                    hairShade="#CFC8D8", style="bun", shoe="#B39FE3", lashes=True, skirt=True, glasses=True,
                    eye=(0.04, 0.05)),
    "girl": dict(BASE, leg=0.8, torso=0.6, neck=0.04, hipDrop=0.09, sw=0.24, hw=0.22, lw=0.13, aw=0.13, a1=0.3,
                 a2=0.27, hr=0.075, frx=0.32, fry=0.3, head=0.76, skin="#EDBB96", skinShade="#E0A57E",
                 hair="#F0A04B", hairShade="#DA8636", style="pigtails", shoe="#F9B8C8", lashes=True, skirt=True,
                 eye=(0.05, 0.066)),
    "boy": dict(BASE, leg=0.8, torso=0.6, neck=0.04, hipDrop=0.09, sw=0.25, hw=0.22, lw=0.14, aw=0.135, a1=0.3,
                a2=0.27, hr=0.078, frx=0.32, fry=0.3, head=0.76, skin="#D6976C", skinShade="#C4835A", hair="#5C3B2A",
                hairShade="#472C1E", style="spiky", shoe="#88BDE8", eye=(0.05, 0.066)),
    "baby": dict(BASE, leg=0.4, torso=0.42, neck=0.02, hipDrop=0.08, sw=0.2, hw=0.23, lw=0.14, aw=0.115, a1=0.17,
                 a2=0.15, hr=0.065, frx=0.27, fry=0.245, head=0.56, skin="#F8DCC6", skinShade="#EEC6AA",
                 hair="#E9C27A", hairShade="#D6A95A", style="curl", shoe="#FFE08A", eye=(0.042, 0.054),
                 eyeDx=0.4),
}

DRESSES = [  # style: base, shade, pattern
    dict(base="#AEE3C8", shade="#8FD0B2", pattern="star"),
    dict(base="#F9B8C8", shade="#EE9DB1", pattern="dots"),
    dict(base="#A9D4F5", shade="#88BDE8", pattern="stripes"),
    dict(base="#FFE08A", shade="#F5C95E", pattern="heart"),
]
PANTS = [  # style: base, shade, length (fraction of the leg covered), cuff
    dict(base="#7E9FD6", shade="#6A8BC6", cover=1, cuff="#A9C2EC"),
    dict(base="#B39FE3", shade="#9C86D6", cover=0.42, cuff="#CDBBF0"),
    dict(base="#F4918C", shade="#E57B76", cover=1, cuff="#FFC9C4"),
]


def rig(c):
    """Joint positions of a character, each relative to its parent's pivot."""
    head = c["head"]
    face_cy = c["fry"] + 0.01
    shoulder_y = c["torso"] - c["aw"] * 0.45
    arm_x = c["sw"] + c["aw"] * 0.12
    r3 = lambda v: round(v, 3)
    return dict(
        body=c["leg"],
        head=(0, r3(c["torso"] + c["neck"])),
        face_cy=face_cy,
        eyes=(0, r3(face_cy - c["fry"] * 0.08)),
        mouth=(0, r3(face_cy - c["fry"] * 0.52)),
        arm=(r3(arm_x), r3(shoulder_y)),
        elbow=(0, -c["a1"]),
        wrist=(0, -c["a2"]),
        grip=(0, r3(-c["hr"] * 0.85)),
        leg=(r3(c["hw"] * 0.5), 0),
        top=r3(c["leg"] + c["torso"] + c["neck"] + head),
        reach=round(2 * (arm_x + c["aw"] / 2), 2),
    )


def torso_outline(cv, c, grow=0.0, hem=None, hemw=None, neck=None):
    """Torso path: shoulders at the top, hips (pivot) with a rounded bottom below."""
    T = c["torso"] + grow
    sw = c["sw"] + grow
    hw = c["hw"] + grow
    B = -(c["hipDrop"] + grow) if hem is None else hem
    bw = hw if hemw is None else hemw
    r = min(0.12, sw * 0.45)
    rb = min(0.1, bw * 0.4)
    d = "M%s " % cv.P(-sw + r, T)
    if neck:
        nw, nd = neck
        d += "L%s Q%s %s " % (cv.P(-nw, T), cv.P(0, T - nd * 2), cv.P(nw, T))
    d += "L%s Q%s %s " % (cv.P(sw - r, T), cv.P(sw, T), cv.P(sw, T - r))
    d += "L%s Q%s %s " % (cv.P(bw, B + rb), cv.P(bw, B), cv.P(bw - rb, B))
    d += "L%s Q%s %s " % (cv.P(-bw + rb, B), cv.P(-bw, B), cv.P(-bw, B + rb))
    d += "L%s Q%s %s Z" % (cv.P(-sw, T - r), cv.P(-sw, T), cv.P(-sw + r, T))
    return d


def width_at(c, y, T, sw, B, bw):
    t = (T - y) / (T - B)
    return sw + (bw - sw) * t


def draw_body(c, R):
    top = c["torso"] + c["neck"] + 0.1
    cv = Canvas(-c["sw"] - 0.02, c["sw"] + 0.02, -c["hipDrop"] - 0.02, top)
    nw = c["frx"] * 0.34
    cv.rect(-nw, c["torso"] - 0.1, nw, top, nw * 0.4, c["skin"])
    cv.rect(-nw, c["torso"] - 0.02, nw, c["torso"] + c["neck"] * 0.6, 0, c["skinShade"], 0.6)
    cv.path(torso_outline(cv, c), c["skin"])
    # a plain cream vest and briefs under the clothes
    cv.path(torso_outline(cv, c, grow=-0.005, neck=(nw * 1.2, 0.05)), "#FFF7E8")
    cv.rect(-c["hw"], 0.08, c["hw"], -c["hipDrop"], 0.08, "#F1DCC0")
    return cv


def draw_dress(c, R, i):
    s = DRESSES[i]
    g = 0.012
    T = c["torso"] + g
    sw = c["sw"] + g
    if c["skirt"]:
        B, bw = -c["leg"] * 0.3, c["hw"] + 0.12
    else:
        B, bw = -c["hipDrop"] - 0.05, c["hw"] + 0.03
    nw = c["frx"] * 0.42
    cv = Canvas(-max(sw, bw) - 0.02, max(sw, bw) + 0.02, B - 0.02, T + 0.02)
    cv.path(torso_outline(cv, c, grow=g, hem=B, hemw=bw, neck=(nw, 0.06 * c["frx"] / 0.33)), s["base"])
    # darker lower part, following the outline
    y0 = B + (T - B) * 0.22
    w0 = width_at(c, y0, T, sw, B, bw)
    rb = min(0.1, bw * 0.4)
    cv.path("M%s L%s L%s Q%s %s L%s Q%s %s Z"
            % (cv.P(-w0, y0), cv.P(w0, y0), cv.P(bw, B + rb), cv.P(bw, B), cv.P(bw - rb, B), cv.P(-bw + rb, B),
               cv.P(-bw, B), cv.P(-bw, B + rb)), s["shade"])
    scale = c["sw"] / 0.3
    if s["pattern"] == "stripes":
        k = 0
        y = T - 0.13 * scale
        while y - 0.035 * scale > B + 0.05:
            y1 = y - 0.035 * scale
            wa = width_at(c, y, T, sw, B, bw) - 0.005
            wb = width_at(c, y1, T, sw, B, bw) - 0.005
            cv.poly([(-wa, y), (wa, y), (wb, y1), (-wb, y1)], WHITE, 0.75)
            y -= 0.11 * scale
            k += 1
    elif s["pattern"] == "dots":
        r = 0.028 * scale
        step = 0.12 * scale
        row = 0
        y = T - 0.12 * scale
        while y > B + 0.05:
            w = width_at(c, y, T, sw, B, bw) - r - 0.02
            x = -w + (step / 2 if row % 2 else 0)
            while x <= w + 1e-6:
                cv.circle(x, y, r, WHITE, 0.85)
                x += step
            y -= step * 0.8
            row += 1
    elif s["pattern"] == "star":
        cv.star(0, T - 0.26 * scale, 0.1 * scale, "#FFE08A")
    elif s["pattern"] == "heart":
        cv.heart(0, T - 0.26 * scale, 0.085 * scale, "#FF9F9A")
        for k in range(2):
            cv.circle(0, T - (0.47 + 0.12 * k) * scale, 0.022 * scale, "#B39FE3")
    # collar trim and a soft highlight near the top
    cv.quad((-nw, T), (0, T - 0.12 * c["frx"] / 0.33), (nw, T), WHITE, 0.025 * c["frx"] / 0.33, 0.9)
    cv.rect(-sw * 0.55, T - 0.07 * scale, -sw * 0.2, T - 0.1 * scale, 0.015, WHITE, 0.5)
    return cv


def draw_pants(c, R, i):
    s = PANTS[i]
    lx = R["leg"][0]
    half = c["lw"] / 2 + 0.025
    bottom = -c["leg"] * s["cover"] if s["cover"] < 0.5 else -c["leg"] + shoe_height(c) * 1.1
    top = 0.1
    hw = c["hw"] + 0.01
    cv = Canvas(-max(hw, lx + half) - 0.02, max(hw, lx + half) + 0.02, bottom - 0.02, top + 0.02)
    crotch = -c["hipDrop"] - 0.06
    r = 0.05
    d = "M%s " % cv.P(-hw + r, top)
    d += "L%s Q%s %s " % (cv.P(hw - r, top), cv.P(hw, top), cv.P(hw, top - r))
    d += "L%s L%s Q%s %s " % (cv.P(lx + half, crotch + 0.02), cv.P(lx + half, bottom + r),
                             cv.P(lx + half, bottom), cv.P(lx + half - r, bottom))
    d += "L%s Q%s %s " % (cv.P(lx - half + r, bottom), cv.P(lx - half, bottom), cv.P(lx - half, bottom + r))
    d += "L%s Q%s %s " % (cv.P(lx - half, crotch), cv.P(0, crotch + 0.03), cv.P(-lx + half, crotch))
    d += "L%s Q%s %s " % (cv.P(-lx + half, bottom + r), cv.P(-lx + half, bottom), cv.P(-lx + half - r, bottom))
    d += "L%s Q%s %s " % (cv.P(-lx - half + r, bottom), cv.P(-lx - half, bottom), cv.P(-lx - half, bottom + r))
    d += "L%s L%s Q%s %s Z" % (cv.P(-lx - half, crotch + 0.02), cv.P(-hw, top - r), cv.P(-hw, top),
                               cv.P(-hw + r, top))
    cv.path(d, s["base"])
    # shaded inner legs and cuffs
    for sx in (-1, 1):
        x = sx * lx
        cv.rect(x - sx * half, top - 0.05, x - sx * half * 0.25, bottom + 0.06, 0, s["shade"], 0.6)
        cv.rect(x - half, bottom + 0.07, x + half, bottom, 0.035, s["cuff"])
    cv.rect(-hw, top, hw, top - 0.05, 0.02, s["shade"])
    cv.circle(0, top - 0.025, 0.016, s["cuff"])
    return cv


def shoe_height(c):
    return 0.06 + c["leg"] * 0.07


def darker(colour, k=0.82):
    v = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(x * k) for x in v)


def draw_leg(c, R, side):
    half = c["lw"] / 2
    L = c["leg"]
    sh = shoe_height(c)
    foot = half * 1.9
    toe = 1 if side == "Left" else -1  # feet turn out a little
    cv = Canvas(-half - foot * 0.6, half + foot * 0.6, -L - 0.01, 0.1)
    cv.rect(-half, 0.08, half, -L + sh * 0.5, half * 0.8, c["skin"])
    cv.rect(-half, -L + sh * 1.3, half, -L + sh * 0.6, 0.02, WHITE)
    sx = toe * half * 0.35
    cv.ellipse(sx, -L + sh * 0.45, foot * 0.95, sh * 0.45, darker(c["shoe"]))
    cv.ellipse(sx, -L + sh * 0.55, foot * 0.92, sh * 0.45, c["shoe"])
    cv.ellipse(sx + toe * foot * 0.35, -L + sh * 0.75, foot * 0.3, sh * 0.13, WHITE, 0.5)
    return cv


def draw_upper_arm(c, R):
    w = c["aw"] / 2
    a = c["a1"]
    cv = Canvas(-w - 0.01, w + 0.01, -a - w - 0.01, w + 0.01)
    cv.rect(-w, w, w, -a - w * 0.6, w, c["skin"])
    return cv


def draw_forearm(c, R):
    w = c["aw"] / 2 * 0.92
    a = c["a2"]
    cv = Canvas(-w - 0.01, w + 0.01, -a - 0.05, w + 0.01)
    cv.rect(-w, w, w, -a - 0.03, w, c["skin"])
    return cv


def draw_hand(c, R, side):
    r = c["hr"]
    inward = -1 if side == "Left" else 1  # the thumb points to the body
    cv = Canvas(-r * 1.6, r * 1.6, -r * 2.05, r * 0.5)
    cy = R["grip"][1]
    cv.ellipse(inward * r * 0.8, cy + r * 0.25, r * 0.42, r * 0.3, c["skin"])
    cv.ellipse(0, cy, r, r * 1.05, c["skin"])
    cv.quad((inward * r * 0.2, cy + r * 0.45), (inward * r * 0.5, cy + r * 0.1), (inward * r * 0.25, cy - r * 0.2),
            c["skinShade"], r * 0.18, 0.7)
    return cv


def face_parts(c):
    return c["frx"], c["fry"]


def draw_head(c, R):
    rx, ry = face_parts(c)
    cy = R["face_cy"]
    H = c["head"]
    st = c["style"]
    hx = rx + 0.1
    cv = Canvas(-hx - 0.2, hx + 0.2, -0.08, H + 0.04)
    hair, shade = c["hair"], c["hairShade"]
    # hair behind the face
    if st == "long":
        cv.path("M%s Q%s %s Q%s %s Q%s %s L%s Q%s %s L%s Q%s %s L%s Q%s %s Z"
                % (cv.P(-rx - 0.09, 0.0), cv.P(-rx - 0.14, cy + ry * 1.2), cv.P(0, H),
                   cv.P(rx + 0.14, cy + ry * 1.2), cv.P(rx + 0.09, 0.0), cv.P(rx + 0.09, -0.06),
                   cv.P(rx + 0.02, -0.06), cv.P(rx - 0.08, -0.06), cv.P(rx - 0.1, -0.06), cv.P(rx - 0.12, 0.0),
                   cv.P(-rx + 0.12, 0.0), cv.P(-rx + 0.1, -0.06), cv.P(-rx + 0.08, -0.06), cv.P(-rx - 0.02, -0.06),
                   cv.P(-rx - 0.09, -0.06), cv.P(-rx - 0.09, 0.0)), hair)
        for sx in (-1, 1):
            cv.quad((sx * (rx + 0.03), 0.01), (sx * (rx + 0.07), cy - 0.05), (sx * (rx + 0.03), cy + ry * 0.4), shade,
                    0.025, 0.6)
    if st == "pigtails":
        for sx in (-1, 1):
            cv.ellipse(sx * (rx + 0.08), cy + ry * 0.25, 0.11, 0.15, hair)
            cv.ellipse(sx * (rx + 0.1), cy + ry * 0.1, 0.08, 0.08, shade, 0.6)
    if st == "bun":
        cv.circle(0, H - 0.12, 0.11, hair)
        cv.ellipse(0.03, H - 0.09, 0.05, 0.03, WHITE, 0.7)
    # ears and face
    er = 0.07 * rx / 0.33
    for sx in (-1, 1):
        cv.circle(sx * rx * 0.98, cy - 0.01, er, c["skin"])
        cv.circle(sx * rx * 0.98, cy - 0.01, er * 0.5, c["skinShade"])
    cv.ellipse(0, cy, rx, ry, c["skin"])
    # cheeks and nose
    for sx in (-1, 1):
        cv.ellipse(sx * rx * 0.6, cy - ry * 0.32, rx * 0.17, ry * 0.12, "#FF9F9A", 0.45)
    cv.ellipse(0, cy - ry * 0.22, rx * 0.08, ry * 0.065, c["skinShade"])
    # hair in front
    top = H - (0.19 if st == "bun" else 0.0)
    if st in ("long", "bun"):
        cv.path("M%s Q%s %s Q%s %s Q%s %s Q%s %s Z"
                % (cv.P(-rx - 0.03, cy - 0.02), cv.P(-rx - 0.04, top), cv.P(0.02, top),
                   cv.P(rx + 0.04, top), cv.P(rx + 0.03, cy - 0.02), cv.P(rx * 0.6, cy + ry * 0.7),
                   cv.P(-rx * 0.1, cy + ry * 0.55), cv.P(-rx * 0.75, cy + ry * 0.55),
                   cv.P(-rx - 0.03, cy - 0.02)), hair)
        cv.quad((-rx * 0.55, top - 0.07), (0, top - 0.02), (rx * 0.4, top - 0.06), WHITE, 0.025, 0.45)
    elif st == "pigtails":
        cv.path("M%s Q%s %s Q%s %s Q%s %s Q%s %s Q%s %s Z"
                % (cv.P(-rx - 0.03, cy + 0.02), cv.P(-rx - 0.03, top), cv.P(0, top),
                   cv.P(rx + 0.03, top), cv.P(rx + 0.03, cy + 0.02), cv.P(rx * 0.7, cy + ry * 0.55),
                   cv.P(rx * 0.35, cy + ry * 0.5), cv.P(0, cy + ry * 0.7), cv.P(-rx * 0.35, cy + ry * 0.5),
                   cv.P(-rx * 0.7, cy + ry * 0.55), cv.P(-rx - 0.03, cy + 0.02)), hair)
        cv.quad((-rx * 0.5, top - 0.06), (0, top - 0.015), (rx * 0.4, top - 0.05), WHITE, 0.022, 0.45)
        for sx in (-1, 1):  # coral bows
            bx, by = sx * (rx * 0.82), cy + ry * 0.78
            cv.poly([(bx, by), (bx - 0.08, by + 0.05), (bx - 0.08, by - 0.05)], "#FF9F9A")
            cv.poly([(bx, by), (bx + 0.08, by + 0.05), (bx + 0.08, by - 0.05)], "#FF9F9A")
            cv.circle(bx, by, 0.03, "#F08580")
    elif st == "quiff":
        cv.path("M%s Q%s %s Q%s %s Q%s %s Q%s %s Q%s %s Z"
                % (cv.P(-rx - 0.02, cy + 0.02), cv.P(-rx - 0.04, top - 0.06), cv.P(-rx * 0.2, top - 0.05),
                   cv.P(rx * 0.2, top + 0.01), cv.P(rx * 0.55, top - 0.06), cv.P(rx + 0.05, top - 0.12),
                   cv.P(rx + 0.02, cy + 0.02), cv.P(rx * 0.9, cy + ry * 0.55), cv.P(rx * 0.4, cy + ry * 0.62),
                   cv.P(-rx * 0.8, cy + ry * 0.55), cv.P(-rx - 0.02, cy + 0.02)), hair)
        cv.quad((-rx * 0.4, top - 0.1), (0, top - 0.06), (rx * 0.4, top - 0.09), WHITE, 0.022, 0.3)
    elif st == "spiky":
        pts = [(-rx - 0.03, cy + 0.02), (-rx - 0.02, cy + ry * 0.8), (-rx * 0.55, top - 0.07), (-rx * 0.35, top),
               (-rx * 0.05, top - 0.08), (rx * 0.2, top + 0.0), (rx * 0.4, top - 0.09), (rx * 0.75, top - 0.06),
               (rx + 0.03, cy + ry * 0.75), (rx + 0.03, cy + 0.02), (rx * 0.8, cy + ry * 0.5),
               (rx * 0.35, cy + ry * 0.62), (-rx * 0.1, cy + ry * 0.52), (-rx * 0.55, cy + ry * 0.62),
               (-rx * 0.85, cy + ry * 0.5)]
        d = "M" + cv.P(*pts[0])
        for p in pts[1:]:
            d += " L" + cv.P(*p)
        d += " Z"
        cv.add('<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (d, hair, hair))
        cv.quad((-rx * 0.45, top - 0.14), (0, top - 0.1), (rx * 0.35, top - 0.13), WHITE, 0.022, 0.3)
    elif st == "curl":
        cv.path("M%s Q%s %s Q%s %s Q%s %s Z"
                % (cv.P(-0.1, cy + ry * 0.9), cv.P(-0.05, cy + ry + 0.08), cv.P(0.04, cy + ry + 0.06),
                   cv.P(0.1, cy + ry + 0.02), cv.P(0.05, cy + ry * 0.88), cv.P(0, cy + ry * 0.98),
                   cv.P(-0.1, cy + ry * 0.9)), hair)
        cv.quad((0.04, cy + ry + 0.055), (0.1, cy + ry + 0.075), (0.075, cy + ry + 0.025), hair, 0.025)
    if st == "bun":
        cv.quad((-rx * 0.3, top + 0.06), (0, top + 0.11), (rx * 0.3, top + 0.06), shade, 0.03)
    if c.get("brows"):
        ex = rx * c["eyeDx"]
        ey = R["eyes"][1] + 0.1
        for sx in (-1, 1):
            cv.quad((sx * (ex - 0.05), ey - 0.005), (sx * ex, ey + 0.02), (sx * (ex + 0.05), ey - 0.005), c["hair"],
                    0.025)
    if c.get("moustache"):
        my = R["mouth"][1] + 0.05
        for sx in (-1, 1):
            cv.path("M%s Q%s %s Q%s %s Q%s %s Z"
                    % (cv.P(0, my + 0.02), cv.P(sx * 0.07, my + 0.055), cv.P(sx * 0.125, my - 0.01),
                       cv.P(sx * 0.08, my - 0.005), cv.P(sx * 0.045, my - 0.012), cv.P(sx * 0.01, my - 0.015),
                       cv.P(0, my + 0.015)), c["hair"])
    if c.get("glasses"):
        ex = rx * c["eyeDx"]
        ey = R["eyes"][1]
        for sx in (-1, 1):
            cv.add('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.25" stroke="%s" '
                   'stroke-width="2.5"/>' % (f(cv.X(sx * ex)), f(cv.Y(ey)), f(9), PLUM_LIGHT))
        cv.quad((-ex + 0.09, ey + 0.01), (0, ey + 0.035), (ex - 0.09, ey + 0.01), PLUM_LIGHT, 0.02)
    return cv


def eye_canvas(c):
    rx = c["frx"]
    ex = rx * c["eyeDx"]
    erx, ery = c["eye"]
    return Canvas(-ex - erx - 0.04, ex + erx + 0.04, -ery - 0.03, ery + 0.04), ex, erx, ery


def draw_eyes_open(c, R):
    cv, ex, erx, ery = eye_canvas(c)
    for sx in (-1, 1):
        cv.ellipse(sx * ex, 0, erx, ery, PLUM)
        cv.circle(sx * ex + erx * 0.3, ery * 0.35, erx * 0.38, WHITE)
        cv.circle(sx * ex - erx * 0.35, -ery * 0.35, erx * 0.16, WHITE, 0.8)
        if c["lashes"]:
            cv.quad((sx * (ex + erx * 0.75), ery * 0.6), (sx * (ex + erx * 1.3), ery * 0.95),
                    (sx * (ex + erx * 1.5), ery * 0.7), PLUM, 0.014)
    return cv


def draw_eyes_closed(c, R):
    cv, ex, erx, ery = eye_canvas(c)
    for sx in (-1, 1):
        cv.quad((sx * ex - erx * 1.1, 0), (sx * ex, -ery * 1.1), (sx * ex + erx * 1.1, 0), PLUM, 0.022)
        if c["lashes"]:
            cv.quad((sx * (ex + erx * 0.9), -ery * 0.2), (sx * (ex + erx * 1.3), -ery * 0.4),
                    (sx * (ex + erx * 1.45), -ery * 0.2), PLUM, 0.012)
    return cv


def draw_mouth(c, R):
    w = c["frx"] * 0.3
    h = w * 0.55
    cv = Canvas(-w - 0.02, w + 0.02, -h - 0.02, 0.03)
    cv.path("M%s Q%s %s Q%s %s Z" % (cv.P(-w, 0.005), cv.P(0, 0.0), cv.P(w, 0.005), cv.P(0, -h * 1.9),
                                     cv.P(-w, 0.005)), PLUM)
    cv.ellipse(0, -h * 0.62, w * 0.45, h * 0.28, "#FF9F9A")
    return cv


def draw_garment(i, folded):
    s = DRESSES[i]
    c = dict(FAMILY["mum"], skirt=False)
    if folded:
        cv = Canvas(-0.32, 0.32, -0.2, 0.2)
        cv.rect(-0.3, 0.16, 0.3, -0.18, 0.06, s["shade"])
        cv.rect(-0.3, 0.18, 0.3, -0.12, 0.06, s["base"])
        if s["pattern"] == "stripes":
            for y in (0.08, -0.03):
                cv.rect(-0.3, y, 0.3, y - 0.04, 0, WHITE, 0.75)
        elif s["pattern"] == "dots":
            for k, y in enumerate((0.1, 0.0, -0.08)):
                for x in ((-0.2, 0, 0.2) if k % 2 == 0 else (-0.1, 0.1)):
                    cv.circle(x, y, 0.026, WHITE, 0.85)
        elif s["pattern"] == "star":
            cv.star(0, 0.03, 0.09, "#FFE08A")
        else:
            cv.heart(0, 0.03, 0.075, "#FF9F9A")
        cv.path("M%s Q%s %s" % (cv.P(-0.12, 0.18), cv.P(0, 0.08), cv.P(0.12, 0.18)), "none", 0.9, WHITE, 0.025)
        cv.rect(-0.24, 0.14, -0.08, 0.12, 0.01, WHITE, 0.5)
        return cv
    # unfolded: the top laid flat, as it hangs
    T = c["torso"]
    cv = draw_dress(dict(c, skirt=False), None, i)
    # re-centre on the middle of the picture
    mid = (cv.ymin + cv.ymax) / 2
    out = Canvas(cv.xmin, cv.xmax, cv.ymin - mid, cv.ymax - mid)
    out.items = cv.items
    return out


# The pet: a friendly caramel dog seen from the front, the same rig as the family. Its front legs are the arms
# (LeftArm_1 upper leg from the shoulder, LeftArm_2 lower leg, LeftArm_3 the paw, whose middle is the grip), its
# hind legs the legs; a Tail hangs from the hips behind the body. No clothes.
DOG = dict(leg=0.42, torso=0.4, neck=0.0, sw=0.27, hw=0.29, hipDrop=0.1, lw=0.15, aw=0.14, a1=0.3, a2=0.28,
           hr=0.1, frx=0.3, fry=0.26, fur="#E3AC72", furShade="#C98F55", cream="#FFF1DC", ear="#9A6543",
           earShade="#7E5036", nose=PLUM, collar="#F08580", tag="#FFE08A")


def dog_rig(c):
    r3 = lambda v: round(v, 3)
    face_cy = c["fry"] + 0.02
    arm_x = 0.16
    return dict(
        body=c["leg"],
        head=(0, r3(c["torso"] - 0.02)),
        face_cy=face_cy,
        eyes=(0, r3(face_cy + 0.05)),
        mouth=(0, r3(face_cy - 0.1)),
        arm=(arm_x, r3(c["torso"] - 0.12)),
        elbow=(0, -c["a1"]),
        wrist=(0, -c["a2"]),
        grip=(0, r3(-c["hr"] * 0.45)),
        leg=(0.2, 0),
        tail=(0.16, 0.06),
        top=r3(c["leg"] + c["torso"] - 0.02 + face_cy + c["fry"] + 0.02),
        reach=round(2 * (c["hw"] + 0.14), 2),
    )


def draw_dog_body(c, R):
    T, B = c["torso"], -c["hipDrop"]
    cv = Canvas(-c["hw"] - 0.02, c["hw"] + 0.02, B - 0.02, T + 0.04)
    sw, hw = c["sw"], c["hw"]
    d = "M%s Q%s %s L%s Q%s %s L%s Q%s %s Z" % (
        cv.P(-sw * 0.7, T), cv.P(0, T + 0.04), cv.P(sw * 0.7, T), cv.P(hw, B + 0.12), cv.P(hw, B),
        cv.P(0, B), cv.P(-hw, B), cv.P(-hw, B + 0.12), cv.P(-sw * 0.7, T))
    cv.path(d, c["fur"])
    cv.ellipse(0, T * 0.42, sw * 0.52, T * 0.46, c["cream"])
    cv.ellipse(-hw * 0.6, B + 0.08, hw * 0.3, 0.07, c["furShade"], 0.5)
    cv.ellipse(hw * 0.6, B + 0.08, hw * 0.3, 0.07, c["furShade"], 0.5)
    # a coral collar with a yellow tag
    cv.rect(-sw * 0.72, T - 0.02, sw * 0.72, T - 0.09, 0.035, c["collar"])
    cv.circle(0, T - 0.12, 0.045, c["tag"])
    cv.circle(0, T - 0.12, 0.015, "#F5C95E")
    return cv


def draw_dog_head(c, R):
    rx, ry = c["frx"], c["fry"]
    cy = R["face_cy"]
    cv = Canvas(-rx - 0.16, rx + 0.16, -0.1, cy + ry + 0.06)
    # floppy ears behind the face, hanging at the sides
    for sx in (-1, 1):
        x0 = sx * rx * 0.55
        cv.path("M%s Q%s %s Q%s %s Q%s %s Q%s %s Z" % (
            cv.P(x0, cy + ry * 0.95), cv.P(sx * (rx + 0.17), cy + ry * 1.05), cv.P(sx * (rx + 0.13), cy - ry * 0.5),
            cv.P(sx * (rx + 0.1), cy - ry * 1.05), cv.P(sx * (rx - 0.02), cy - ry * 0.7),
            cv.P(sx * (rx - 0.1), cy - ry * 0.2), cv.P(sx * rx * 0.8, cy + ry * 0.3),
            cv.P(sx * rx * 0.6, cy + ry * 0.7), cv.P(x0, cy + ry * 0.95)), c["ear"])
        cv.ellipse(sx * (rx + 0.06), cy - ry * 0.55, 0.045, 0.08, c["earShade"], 0.6)
    cv.ellipse(0, cy, rx, ry, c["fur"])
    # a cream blaze down the forehead and a round muzzle
    cv.ellipse(0, cy + ry * 0.45, rx * 0.12, ry * 0.45, c["cream"])
    cv.ellipse(0, cy - ry * 0.42, rx * 0.56, ry * 0.5, c["cream"])
    for sx in (-1, 1):
        cv.ellipse(sx * rx * 0.62, cy - ry * 0.28, rx * 0.15, ry * 0.11, "#FF9F9A", 0.45)
    # the nose, shiny
    cv.ellipse(0, cy - ry * 0.2, rx * 0.2, ry * 0.15, c["nose"])
    cv.ellipse(-rx * 0.06, cy - ry * 0.14, rx * 0.07, ry * 0.05, WHITE, 0.6)
    return cv


def draw_dog_eyes_open(c, R):
    ex, erx, ery = c["frx"] * 0.42, 0.048, 0.058
    cv = Canvas(-ex - erx - 0.04, ex + erx + 0.04, -ery - 0.03, ery + 0.08)
    for sx in (-1, 1):
        cv.ellipse(sx * ex, 0, erx, ery, PLUM)
        cv.circle(sx * ex + erx * 0.3, ery * 0.35, erx * 0.38, WHITE)
        cv.circle(sx * ex - erx * 0.35, -ery * 0.35, erx * 0.16, WHITE, 0.8)
        cv.ellipse(sx * (ex + 0.01), ery + 0.04, 0.035, 0.018, c["furShade"])
    return cv


def draw_dog_eyes_closed(c, R):
    ex, erx, ery = c["frx"] * 0.42, 0.048, 0.058
    cv = Canvas(-ex - erx - 0.04, ex + erx + 0.04, -ery - 0.03, ery + 0.08)
    for sx in (-1, 1):
        cv.quad((sx * ex - erx * 1.1, 0), (sx * ex, -ery * 1.1), (sx * ex + erx * 1.1, 0), PLUM, 0.022)
        cv.ellipse(sx * (ex + 0.01), ery + 0.04, 0.035, 0.018, c["furShade"])
    return cv


def draw_dog_mouth(c, R):
    w = c["frx"] * 0.32
    cv = Canvas(-w - 0.03, w + 0.03, -0.17, 0.05)
    # the tongue out under a "w" smile
    cv.path("M%s Q%s %s Q%s %s Z" % (cv.P(-0.055, -0.02), cv.P(-0.06, -0.15), cv.P(0, -0.15),
                                     cv.P(0.06, -0.15), cv.P(0.055, -0.02)), "#FF9F9A")
    cv.quad((0, -0.04), (0, -0.1), (0, -0.12), "#F08580", 0.014)
    cv.path("M%s Q%s %s Q%s %s" % (cv.P(-w, 0.02), cv.P(-w * 0.5, -0.05), cv.P(0, 0.0),
                                   cv.P(w * 0.5, -0.05), cv.P(w, 0.02)), "none", None, PLUM, 0.022)
    cv.line([(0, 0.04), (0, 0.0)], PLUM, 0.022)
    return cv


def draw_dog_upper_leg(c, R):
    w = c["aw"] / 2
    a = c["a1"]
    cv = Canvas(-w - 0.02, w + 0.02, -a - w - 0.01, w + 0.01)
    cv.rect(-w - 0.01, w, w + 0.01, -a - w * 0.6, w, c["fur"])
    cv.rect(-w * 0.3, -a * 0.2, w * 0.6, -a - w * 0.3, w * 0.4, c["furShade"], 0.35)
    return cv


def draw_dog_lower_leg(c, R):
    w = c["aw"] / 2 * 0.92
    a = c["a2"]
    cv = Canvas(-w - 0.01, w + 0.01, -a - 0.05, w + 0.01)
    cv.rect(-w, w, w, -a - 0.03, w, c["fur"])
    return cv


def draw_dog_paw(c, R, side):
    r = c["hr"]
    cv = Canvas(-r * 1.4, r * 1.4, -r * 1.25, r * 0.6)
    cv.ellipse(0, -r * 0.4, r * 1.2, r * 0.8, c["cream"])
    for dx in (-0.4, 0.4):
        cv.line([(dx * r, -r * 1.1), (dx * r, -r * 0.75)], c["furShade"], 0.016)
    return cv


def draw_dog_hind_leg(c, R, side):
    sx = 1 if side == "Left" else -1
    L = c["leg"]
    cv = Canvas(-0.2, 0.2, -L - 0.02, 0.16)
    cv.ellipse(sx * 0.02, -0.02, 0.15, 0.17, c["fur"])
    cv.rect(sx * 0.04 - 0.07, -0.1, sx * 0.04 + 0.07, -L + 0.06, 0.07, c["fur"])
    cv.ellipse(sx * 0.07, -L + 0.065, 0.12, 0.07, c["cream"])
    cv.line([(sx * 0.07 - 0.035, -L + 0.01), (sx * 0.07 - 0.035, -L + 0.06)], c["furShade"], 0.014)
    cv.line([(sx * 0.07 + 0.035, -L + 0.01), (sx * 0.07 + 0.035, -L + 0.06)], c["furShade"], 0.014)
    return cv


def draw_dog_tail(c, R):
    cv = Canvas(-0.06, 0.36, -0.06, 0.5)
    cv.path("M%s Q%s %s" % (cv.P(0, 0), cv.P(0.3, 0.05), cv.P(0.26, 0.42)), "none", None, c["fur"], 0.1)
    cv.circle(0.26, 0.42, 0.055, c["cream"])
    return cv


def draw_dog():
    c, R = DOG, dog_rig(DOG)
    folder = os.path.join(ROOT, "dog")
    sizes = {}

    def put(name, cv):
        sizes[name] = cv.write(os.path.join(folder, name + ".svg"))

    put("Body", draw_dog_body(c, R))
    put("Head", draw_dog_head(c, R))
    put("Eyes_Open", draw_dog_eyes_open(c, R))
    put("Eyes_Closed", draw_dog_eyes_closed(c, R))
    put("Mouth", draw_dog_mouth(c, R))
    put("Tail", draw_dog_tail(c, R))
    for side in ("Left", "Right"):
        put(side + "Arm_1", draw_dog_upper_leg(c, R))
        put(side + "Arm_2", draw_dog_lower_leg(c, R))
        put(side + "Arm_3", draw_dog_paw(c, R, side))
        put(side + "Leg", draw_dog_hind_leg(c, R, side))
    return R, sizes


def main():
    table = {}
    for who, c in FAMILY.items():
        R = rig(c)
        folder = os.path.join(ROOT, who)
        sizes = {}

        def put(name, cv):
            sizes[name] = cv.write(os.path.join(folder, name + ".svg"))

        put("Body", draw_body(c, R))
        put("Head", draw_head(c, R))
        put("Eyes_Open", draw_eyes_open(c, R))
        put("Eyes_Closed", draw_eyes_closed(c, R))
        put("Mouth", draw_mouth(c, R))
        for side in ("Left", "Right"):
            put(side + "Arm_1", draw_upper_arm(c, R))
            put(side + "Arm_2", draw_forearm(c, R))
            put(side + "Arm_3", draw_hand(c, R, side))
            put(side + "Leg", draw_leg(c, R, side))
        for i in range(len(DRESSES)):
            put("Dress_%d" % i, draw_dress(c, R, i))
        for i in range(len(PANTS)):
            put("Pants_%d" % i, draw_pants(c, R, i))
        table[who] = (R, sizes)
    for i in range(len(DRESSES)):
        for folded in (True, False):
            name = "dress_%d_%s" % (i, "folded" if folded else "unfolded")
            draw_garment(i, folded).write(os.path.join(ROOT, "garments", name + ".svg"))
    table["dog"] = draw_dog()
    if "--table" in sys.argv:
        print_table(table)


ORDER = [("LeftLeg", 0), ("RightLeg", 0), ("Body", 1), ("Pants_*", 2), ("Dress_*", 3), ("Head", 4),
         ("Eyes_Open", 5), ("Eyes_Closed", 5), ("Mouth", 5), ("LeftArm_1", 6), ("RightArm_1", 6), ("LeftArm_2", 7),
         ("RightArm_2", 7), ("LeftArm_3", 8), ("RightArm_3", 8)]


def print_table(table):
    def v(p):
        return "(%s, %s)" % (g2(p[0]), g2(p[1]))

    def g2(x):
        s = ("%.3f" % x).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s

    print("| part | parent | " + " | ".join(table) + " |")
    print("|---|---|" + "---|" * len(table))
    rows = [("Body", "character (feet)", lambda R: (0, R["body"])),
            ("Head", "Body", lambda R: R["head"]),
            ("Eyes_Open, Eyes_Closed", "Head", lambda R: R["eyes"]),
            ("Mouth", "Head", lambda R: R["mouth"]),
            ("LeftArm_1", "Body", lambda R: R["arm"]),
            ("RightArm_1", "Body", lambda R: (-R["arm"][0], R["arm"][1])),
            ("LeftArm_2, RightArm_2", "..Arm_1", lambda R: R["elbow"]),
            ("LeftArm_3, RightArm_3", "..Arm_2", lambda R: R["wrist"]),
            ("grip point", "..Arm_3", lambda R: R["grip"]),
            ("LeftLeg", "Body", lambda R: R["leg"]),
            ("RightLeg", "Body", lambda R: (-R["leg"][0], 0)),
            ("Dress_0..3, Pants_0..2", "Body", lambda R: (0, 0))]
    for name, parent, get in rows:
        print("| %s | %s | " % (name, parent) + " | ".join(v(get(R)) for R, _ in table.values()) + " |")
    print("| height (top of the head) | | " + " | ".join(g2(R["top"]) for R, _ in table.values()) + " |")
    print("| touch box: centre; size | character (feet) | "
          + " | ".join("%s; %s" % (v((0, R["top"] / 2)), v((R["reach"], R["top"]))) for R, _ in table.values()) + " |")


if __name__ == "__main__":
    main()
