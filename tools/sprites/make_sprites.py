#!/usr/bin/env python3
"""Writes Brinewick's sprites: flat vector SVG files in assets/sprites/.

The build never runs this script; the SVG files it writes are the assets. Run it again
after changing a shape or a colour:

    python3 tools/sprites/make_sprites.py            # writes into assets/sprites/
    python3 tools/sprites/make_sprites.py OUTDIR     # writes somewhere else

The files are read by SDL_image's SVG loader (nanosvg), so the drawing keeps to what it
reads well: paths, circles, ellipses, rectangles, strokes, fill and group opacity,
translate / rotate / scale transforms. No text, no <use>, no clip paths, no rgba()
colours, no gradients. Every shape that needs an outline carries a darker shade of its
own fill as its stroke.

Python 3 standard library only.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sprites"))

# ----------------------------------------------------------------------------------------
# Colours

INK = "#2A2238"        # eyes, mouths, the darkest lines
WHITE = "#FFFFFF"
DEEP = "#1C2440"       # what outlines darken towards
CHEEK = "#FF6F91"
GOLD = "#FFC83A"
GOLD_DARK = "#B9780F"
GOLD_LIGHT = "#FFE27A"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    """The colour a share t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ra, rb))


def shade(c, t=0.42):
    """A darker shade of c: its outline."""
    return mix(c, DEEP, t)


def light(c, t=0.5):
    return mix(c, WHITE, t)


# ----------------------------------------------------------------------------------------
# SVG building blocks: every helper returns a string.

def num(x):
    s = "%.1f" % x
    return s[:-2] if s.endswith(".0") else s


def _attrs(kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        key = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = num(value)
        out.append('%s="%s"' % (key, value))
    return (" " + " ".join(out)) if out else ""


def el(tag, **kw):
    return "<%s%s/>" % (tag, _attrs(kw))


def g(*children, **kw):
    return "<g%s>%s</g>" % (_attrs(kw), "".join(children))


def circle(cx, cy, r, **kw):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), **kw)


def ellipse(cx, cy, rx, ry, rot=0, **kw):
    if rot:
        kw["transform"] = "rotate(%s %s %s)" % (num(rot), num(cx), num(cy))
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)


def rect(x, y, w, h, r=0, **kw):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h),
              rx=float(r) if r else None, ry=float(r) if r else None, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points, **kw):
    d = "M " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in points) + " Z"
    return path(d, **kw)


def outlined(fill, width, **kw):
    """The attributes of a filled shape with a soft outline in a darker shade of it."""
    style = dict(fill=fill, stroke=shade(fill), stroke_width=float(width), stroke_linejoin="round",
                 stroke_linecap="round")
    style.update(kw)
    return style


def line_style(color, width, **kw):
    style = dict(fill="none", stroke=color, stroke_width=float(width), stroke_linecap="round",
                 stroke_linejoin="round")
    style.update(kw)
    return style


def shine(cx, cy, rx, ry, rot=-30, opacity=0.5):
    """The one light highlight at the top of a shape."""
    return ellipse(cx, cy, rx, ry, rot, fill=WHITE, fill_opacity=opacity)


def document(width, height, body, view=None):
    view = view or (0, 0, width, height)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">\n%s\n</svg>\n'
            % (num(width), num(height), " ".join(num(v) for v in view), body))


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180.0 / n)
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, color=WHITE, opacity=1.0):
    """A four-point twinkle."""
    k = r * 0.22
    d = ("M %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Z" % (
        num(cx), num(cy - r), num(cx + k), num(cy - k), num(cx + r), num(cy),
        num(cx + k), num(cy + k), num(cx), num(cy + r),
        num(cx - k), num(cy + k), num(cx - r), num(cy),
        num(cx - k), num(cy - k), num(cx), num(cy - r)))
    return path(d, fill=color, fill_opacity=opacity if opacity < 1 else None)


def droplet(cx, cy, r, rot=0, color=WHITE, opacity=0.9, **style):
    """A small teardrop, its point up before rotating."""
    d = ("M %s,%s C %s,%s %s,%s %s,%s A %s %s 0 1 1 %s,%s C %s,%s %s,%s %s,%s Z" % (
        num(cx), num(cy - 2.2 * r),
        num(cx + 0.3 * r), num(cy - 1.5 * r), num(cx + r), num(cy - 0.8 * r), num(cx + r), num(cy),
        num(r), num(r), num(cx - r), num(cy),
        num(cx - r), num(cy - 0.8 * r), num(cx - 0.3 * r), num(cy - 1.5 * r), num(cx), num(cy - 2.2 * r)))
    kw = dict(fill=color, fill_opacity=opacity if opacity < 1 else None, **style)
    if rot:
        kw["transform"] = "rotate(%s %s %s)" % (num(rot), num(cx), num(cy))
    return path(d, **kw)


def coin_face(cx, cy, r, rim=GOLD, emblem="star"):
    """A gold coin seen face on; emblem is 'star' or 'x2'."""
    w = r * 0.06
    parts = [
        circle(cx, cy + r * 0.07, r, fill=shade(rim, 0.5)),                 # its edge, below
        circle(cx, cy, r, **outlined(rim, w, stroke=shade(rim, 0.45))),
        circle(cx, cy, r * 0.76, **outlined(GOLD_LIGHT, w * 0.8, stroke=mix(rim, GOLD_DARK, 0.5))),
    ]
    if emblem == "star":
        parts.append(poly(star_points(cx, cy + r * 0.03, r * 0.46, r * 0.21),
                          **outlined(rim, w * 0.8, stroke=mix(rim, GOLD_DARK, 0.55))))
    else:
        parts.append(times_two(cx, cy + r * 0.02, r * 0.62))
    parts.append(path("M %s,%s A %s %s 0 0 1 %s,%s" % (
        num(cx - r * 0.62), num(cy - r * 0.42), num(r * 0.75), num(r * 0.75), num(cx + r * 0.1), num(cy - r * 0.74)),
        **line_style(WHITE, r * 0.1, stroke_opacity=0.75)))
    return "".join(parts)


def times_two(cx, cy, size):
    """'x2' drawn with strokes, white with a dark edge; size is its height."""
    s = size / 100.0

    def strokes(color, width):
        style = line_style(color, width * s)
        x = (path("M %s,%s L %s,%s M %s,%s L %s,%s" % (
            num(cx - 46 * s), num(cy - 8 * s), num(cx - 14 * s), num(cy + 30 * s),
            num(cx - 14 * s), num(cy - 8 * s), num(cx - 46 * s), num(cy + 30 * s)), **style))
        two = path("M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s L %s,%s" % (
            num(cx + 2 * s), num(cy - 22 * s),
            num(cx + 10 * s), num(cy - 48 * s), num(cx + 52 * s), num(cy - 44 * s), num(cx + 48 * s), num(cy - 16 * s),
            num(cx + 46 * s), num(cy), num(cx + 14 * s), num(cy + 20 * s), num(cx + 2 * s), num(cy + 34 * s),
            num(cx + 50 * s), num(cy + 34 * s)), **style)
        return x + two

    return strokes("#B4421C", 34) + strokes(WHITE, 17)


# ----------------------------------------------------------------------------------------
# The characters: one round critter body, each skin a colour and one feature.
#
# Field sprites (idle, run) are 256 x 256 and stand in the water up to a ripple ring; the
# shop icon (small) is the dry character with its feet; the preview (big) adds shading
# and a few details.

CX, CY, RX, RY = 128.0, 148.0, 72.0, 68.0   # the body
WATER_Y = 200.0                           # the water line on the field sprites
LINE = 6.0                                # outline width (2.3 % of the sprite)


def body_half_width(y):
    d = (y - CY) / RY
    return RX * math.sqrt(max(0.0, 1 - d * d))


class Skin:
    def __init__(self, name, body, belly=None, arms=None, outline=None, feature=None,
                 mouth=True, eyes="dots", cheeks=True):
        self.name = name
        self.body = body
        self.belly = belly or light(body, 0.62)
        self.arms = arms or body
        self.outline = outline or shade(body)
        self.feature = feature        # function(skin, pose, detail) -> {"back": ..., "front": ...}
        self.mouth = mouth
        self.eyes = eyes
        self.cheeks = cheeks

    @property
    def id(self):
        return self.name.lower()


def arm_shapes(skin, pose, lw):
    style = outlined(skin.arms, lw, stroke=shade(skin.arms) if skin.arms != skin.body else skin.outline)
    if pose == "run":   # one arm reaching over the head, the other pulling back
        return (ellipse(64, 100, 15, 27, -38, **style) +
                ellipse(194, 190, 15, 25, -62, **style))
    return ellipse(62, 178, 15, 24, 38, **style) + ellipse(194, 178, 15, 24, -38, **style)


def feet_shapes(skin, lw, detail):
    color = shade(skin.body, 0.12)
    style = outlined(color, lw, stroke=skin.outline)
    out = ellipse(100, 212, 19, 12, -8, **style) + ellipse(156, 212, 19, 12, 8, **style)
    if detail == "big":
        for x, rot in ((100, -8), (156, 8)):
            for dx in (-7, 0, 7):
                out += path("M %s,%s l 0,-6" % (num(x + dx), num(217)),
                            transform="rotate(%s %s 212)" % (num(rot), num(x)),
                            **line_style(skin.outline, 2.5, stroke_opacity=0.7))
    return out


def eye_shapes(skin, pose):
    out = ""
    for x in (104.0, 152.0):
        if skin.eyes == "white":      # dark eyes on a dark patch need a white ring
            out += circle(x, 141, 11.5, **outlined(WHITE, 2.5, stroke=INK))
            out += circle(x + 1, 142, 6.5, fill=INK) + circle(x + 3, 139, 2.3, fill=WHITE)
        elif skin.eyes == "glow":     # the mystery one: pale eyes without pupils
            out += ellipse(x, 141, 10, 12, fill="#FFF6C8")
            out += ellipse(x, 145, 6, 5, fill=WHITE, fill_opacity=0.8)
        else:
            out += ellipse(x, 141, 9.5, 12.5, fill=INK)
            out += circle(x + 3, 136, 4, fill=WHITE) + circle(x - 3, 147, 2, fill=WHITE)
    return out


def mouth_shape(pose):
    if pose == "run":
        return (path("M 116,159 Q 128,178 140,159 Z", fill="#7A2B3A", stroke=INK, stroke_width=4.0,
                     stroke_linejoin="round") +
                ellipse(128, 168, 5.5, 3.2, fill="#FF7D93"))
    return path("M 118,160 Q 128,170 138,160", **line_style(INK, 4.5))


def broken_ring(rx, ry, a0, a1, pieces, **style):
    """Arcs of the ripple ring around the water line, from angle a0 to a1 (degrees, 0 =
    right, 90 = front), cut into pieces with gaps between."""
    step = (a1 - a0) / pieces
    d = ""
    for i in range(pieces):
        s, e = math.radians(a0 + i * step + step * 0.08), math.radians(a0 + (i + 1) * step - step * 0.08)
        d += "M %s,%s A %s %s 0 0 1 %s,%s " % (
            num(CX + rx * math.cos(s)), num(WATER_Y + ry * math.sin(s)), num(rx), num(ry),
            num(CX + rx * math.cos(e)), num(WATER_Y + ry * math.sin(e)))
    return path(d.strip(), **style)


def water_back(pose):
    """The ripple ring behind the body."""
    if pose == "run":
        return (ellipse(128, WATER_Y, 96, 21, fill=WHITE, fill_opacity=0.2) +
                broken_ring(96, 21, 180, 360, 5, **line_style(WHITE, 4, stroke_opacity=0.7)))
    return (ellipse(128, WATER_Y, 88, 18, fill=WHITE, fill_opacity=0.2) +
            path("M 40,%s A 88 18 0 0 1 216,%s" % (num(WATER_Y), num(WATER_Y)),
                 **line_style(WHITE, 4, stroke_opacity=0.65)))


def water_front(pose):
    """The part of the body under water, paled, and the front of the ripple ring."""
    hw = body_half_width(WATER_Y)
    sunk = path("M %s,%s A %s %s 0 0 0 %s,%s Q %s,%s 128,%s Q %s,%s %s,%s Z" % (
        num(CX - hw), num(WATER_Y), num(RX), num(RY), num(CX + hw), num(WATER_Y),
        num(CX + hw / 2), num(WATER_Y - 5), num(WATER_Y), num(CX - hw / 2), num(WATER_Y + 5),
        num(CX - hw), num(WATER_Y)), fill=WHITE, fill_opacity=0.32)
    if pose == "run":
        ring = broken_ring(96, 21, 0, 180, 4, **line_style(WHITE, 5, stroke_opacity=0.85))
        drops = (droplet(36, 70, 6, -30) + droplet(22, 96, 4.5, -55) + droplet(50, 48, 4, -10) +
                 droplet(228, 176, 5.5, 60) + droplet(238, 200, 4, 80) +
                 droplet(60, 226, 4.5, -120, opacity=0.7))
        return sunk + ring + drops
    ring = path("M 40,%s A 88 18 0 0 0 216,%s" % (num(WATER_Y), num(WATER_Y)),
                **line_style(WHITE, 5, stroke_opacity=0.8))
    return sunk + ring


def critter(skin, pose="idle", detail="field"):
    """One character sprite, 256 x 256."""
    lw = LINE + (1 if detail == "small" else 0)
    feat = skin.feature(skin, pose, detail) if skin.feature else {}
    layers = []
    if detail == "big":   # a soft round shadow under the feet
        layers.append(ellipse(128, 222, 74, 14, fill=DEEP, fill_opacity=0.14))
    if detail == "field":
        layers.append(water_back(pose))
    layers.append(feat.get("back", ""))
    layers.append(feat.get("arms", arm_shapes(skin, pose, lw)))
    if detail != "field":
        layers.append(feet_shapes(skin, lw, detail))
    layers.append(ellipse(CX, CY, RX, RY, **outlined(skin.body, lw, stroke=skin.outline)))
    layers.append(ellipse(128, 186, 46, 28, fill=skin.belly))
    if detail == "big":   # shading on the lower right, a second glint, the belly's shine
        layers.append(path("M 196,128 A 72 68 0 0 1 92,207 Q 170,196 196,128 Z",
                           fill=DEEP, fill_opacity=0.12))
        layers.append(ellipse(112, 172, 16, 6, -12, fill=WHITE, fill_opacity=0.35))
    layers.append(feat.get("face_under", ""))
    layers.append(shine(100, 106, 22, 10, -32, 0.55))
    if detail == "big":
        layers.append(circle(126, 92, 4, fill=WHITE, fill_opacity=0.55))
    if skin.cheeks:
        layers.append(ellipse(82, 161, 11, 7, fill=CHEEK, fill_opacity=0.45) +
                      ellipse(174, 161, 11, 7, fill=CHEEK, fill_opacity=0.45))
    layers.append(eye_shapes(skin, pose))
    if skin.mouth:
        layers.append(mouth_shape(pose))
    layers.append(feat.get("front", ""))
    if detail == "field":
        layers.append(water_front(pose))
    layers.append(feat.get("extra", ""))
    body = "".join(layers)
    if pose == "run":     # the stroke tilts the whole body a little
        body = g(body, transform="rotate(-6 128 160)")
    return document(256, 256, body)


# --- the features, one per skin ----------------------------------------------------------

def goggles(skin, pose, detail):
    strap, lens = "#2B5F9E", "#9BE6FF"
    front = path("M 73,107 Q 128,90 183,107", **line_style(strap, 9))
    for x in (109.0, 147.0):
        front += circle(x, 101, 16, **outlined(lens, 5, stroke=strap))
        front += path("M %s,96 A 9 9 0 0 1 %s,92" % (num(x - 8), num(x + 2)), **line_style(WHITE, 4))
    front += path("M 125,101 L 131,101", **line_style(strap, 5))
    if detail == "big":
        front += path("M 80,105 Q 86,103 92,102 M 164,102 Q 170,103 176,105",
                      **line_style(light(strap, 0.4), 2.5))
    return {"front": front}


def snorkel(skin, pose, detail):
    tube, dark = "#FFD23F", "#1F3A5F"
    d = "M 138,164 C 166,170 186,158 188,138 L 192,56"
    front = (path(d, **line_style(dark, 19)) + path(d, **line_style(tube, 11)) +
             path("M 189.5,104 L 190.5,90 M 191,76 L 191.6,66", **line_style("#FF7A3D", 11, stroke_linecap="butt")) +
             rect(180, 38, 24, 20, 7, **outlined("#FF7A3D", 4, stroke=dark)) +
             ellipse(128, 163, 13, 8, **outlined("#3C5F8F", 3.5, stroke=dark)))
    if detail == "big":
        front += path("M 186,120 L 188,84", **line_style(WHITE, 3, stroke_opacity=0.6))
    return {"front": front}


def bunny_ears(skin, pose, detail):
    inner = mix(skin.body, WHITE, 0.55)
    tilt = 14 if pose == "idle" else 24
    back = ""
    for x, sign in ((100.0, -1), (156.0, 1)):
        rot = sign * tilt
        back += ellipse(x, 50, 18, 44, rot, **outlined(skin.body, LINE, stroke=skin.outline))
        back += ellipse(x, 54, 8, 30, rot, fill=inner)
    return {"back": back}


def sprout(skin, pose, detail):
    leaf, vein = "#56C24A", "#2F7A25"
    sway = 0 if pose == "idle" else 12
    front = g(path("M 128,86 C 126,72 128,60 134,50", **line_style(vein, 6)),
              path("M 134,50 C 148,30 176,28 188,36 C 178,56 150,62 134,50 Z", **outlined(leaf, 4, stroke=vein)),
              path("M 140,48 Q 162,40 182,37", **line_style(vein, 2.5)),
              path("M 131,64 C 118,50 100,50 92,57 C 100,70 120,72 131,64 Z", **outlined(leaf, 4, stroke=vein)),
              shine(160, 40, 10, 4, -12, 0.5),
              transform="rotate(%d 128 86)" % sway if sway else None)
    return {"front": front}


def crown(skin, pose, detail):
    gold, edge = "#FFE066", "#B7791F"
    pts = [(96, 94), (90, 54), (112, 72), (128, 44), (144, 72), (166, 54), (160, 94)]
    front = g(poly(pts, **outlined(gold, 5, stroke=edge)),
              rect(94, 84, 68, 12, 5, **outlined("#FFD23F", 4, stroke=edge)),
              circle(90, 54, 6, **outlined("#FF4F7B", 2.5, stroke="#A3234A")),
              circle(128, 44, 6.5, **outlined("#FF4F7B", 2.5, stroke="#A3234A")),
              circle(166, 54, 6, **outlined("#FF4F7B", 2.5, stroke="#A3234A")),
              circle(128, 90, 5, **outlined("#4FC3F7", 2, stroke="#1F6E9E")),
              shine(110, 74, 5, 10, 10, 0.6),
              transform="rotate(-8 128 90)")
    extra = sparkle(44, 74, 12, "#FFF6C0") + sparkle(218, 96, 9, "#FFF6C0") + sparkle(206, 36, 7, WHITE)
    if detail == "big":
        extra += sparkle(30, 150, 8, WHITE, 0.8) + sparkle(230, 150, 6, "#FFF6C0")
    return {"front": front, "extra": extra}


def crest_and_beak(skin, pose, detail):
    feather = shade(skin.body, 0.22)
    crest = ""
    for rot, x, h in ((-28, 118, 30), (0, 128, 38), (26, 139, 30)):
        d = "M %s,88 C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,88 Z" % (
            num(x), num(x - 9), num(88 - h * 0.4), num(x - 7), num(88 - h * 0.85), num(x), num(88 - h),
            num(x + 7), num(88 - h * 0.85), num(x + 9), num(88 - h * 0.4), num(x))
        crest += path(d, transform="rotate(%d %s 88)" % (rot, num(x)), **outlined(feather, 4.5, stroke=skin.outline))
    beak_open = pose == "run"
    beak = path("M 115,155 Q 128,150 141,155 Q 136,%s 128,%s Q 120,%s 115,155 Z" % (
        "168" if not beak_open else "164", "174" if not beak_open else "170", "168" if not beak_open else "164"),
        **outlined("#FFB43B", 3.5, stroke="#B8661A"))
    if beak_open:
        beak += path("M 118,163 Q 128,176 138,163 Q 128,182 118,163 Z", **outlined("#FF9F2E", 3, stroke="#B8661A"))
    # wings for arms: a feathered edge
    wing = outlined(feather, LINE, stroke=skin.outline)
    if pose == "run":
        arms = (path("M 74,110 C 56,84 40,70 30,70 C 30,86 40,104 60,122 Z", **wing) +
                path("M 186,180 C 206,196 222,204 236,200 C 230,188 214,176 194,166 Z", **wing))
    else:
        arms = (path("M 68,160 C 48,170 38,190 42,204 C 56,202 72,192 80,180 Z", **wing) +
                path("M 188,160 C 208,170 218,190 214,204 C 200,202 184,192 176,180 Z", **wing))
    return {"front": crest + beak, "arms": arms}


def sun_hat(skin, pose, detail):
    straw, edge, ribbon = "#F7CD5D", "#B98A2A", "#E8506A"
    lift = 0 if pose == "idle" else -6
    front = g(ellipse(128, 92, 82, 20, **outlined("#F9D56E", 5, stroke=edge)),
              path("M 96,90 C 94,54 162,54 160,90 Z", **outlined(straw, 5, stroke=edge)),
              path("M 96,78 C 112,84 144,84 160,78 L 160,89 C 144,95 112,95 96,89 Z", fill=ribbon),
              path("M 96,90 C 94,54 162,54 160,90", **line_style(edge, 5)),
              g(*[circle(150 + 7 * math.cos(math.radians(a)), 82 + 7 * math.sin(math.radians(a)), 5.5, fill=WHITE)
                  for a in range(-90, 270, 72)], circle(150, 82, 4.5, fill="#FFC93C")),
              shine(114, 66, 12, 5, -18, 0.55),
              path("M 56,96 Q 80,104 108,106", **line_style(light(edge, 0.4), 3, stroke_opacity=0.7)) if detail == "big" else "",
              transform="rotate(%d 128 92)" % lift if lift else None)
    return {"front": front}


def quills(skin, pose, detail):
    spike = shade(skin.body, 0.3)
    tip = light(skin.body, 0.55)
    back = ""
    for i in range(9):
        a = math.radians(-168 + i * 19.5 + (4 if pose == "run" else 0))
        longer = 1.48 if i % 2 == 0 else 1.34

        def at(angle, k):
            return CX + RX * k * math.cos(angle), CY + RY * k * math.sin(angle)

        base1, base2 = at(a - 0.17, 0.9), at(a + 0.17, 0.9)
        point = at(a, longer)
        back += poly([base1, point, base2], **outlined(spike, 4.5, stroke=skin.outline))
        tx, ty = at(a, longer - 0.12)
        back += circle(tx, ty, 3.2, fill=tip)
    return {"back": back}


def panda(skin, pose, detail):
    patch = "#2F3440"
    back = circle(84, 92, 21, **outlined(patch, LINE, stroke="#1B1F28")) + \
        circle(172, 92, 21, **outlined(patch, LINE, stroke="#1B1F28"))
    under = ellipse(103, 143, 17, 21, 28, fill=patch) + ellipse(153, 143, 17, 21, -28, fill=patch) + \
        ellipse(128, 153, 7, 5, fill=patch)
    return {"back": back, "face_under": under}


def floppy_ears(skin, pose, detail):
    ear, edge = shade(skin.body, 0.28), shade(skin.body, 0.55)
    swing = 0 if pose == "idle" else 10
    left = path("M 96,90 C 70,84 54,110 58,142 C 60,158 78,160 84,144 C 90,126 100,106 96,90 Z",
                **outlined(ear, 4.5, stroke=edge))
    right = path("M 160,90 C 186,84 202,110 198,142 C 196,158 178,160 172,144 C 166,126 156,106 160,90 Z",
                 **outlined(ear, 4.5, stroke=edge))
    nose = ellipse(128, 151, 10, 6.5, fill=INK) + ellipse(125, 149, 3.5, 2, fill=WHITE, fill_opacity=0.8)
    front = g(left, transform="rotate(%d 92 92)" % swing) + g(right, transform="rotate(%d 164 92)" % -swing) + nose
    return {"front": front}


def cloud_hat(skin, pose, detail):
    puffs = [(100, 88, 17), (120, 74, 21), (146, 74, 19), (166, 88, 15), (84, 98, 11), (134, 92, 20)]
    dy = 0 if pose == "idle" else -6
    edge = "#8FA9CF"
    front = g(*[circle(x, y + dy, r, fill="none", stroke=edge, stroke_width=10.0) for x, y, r in puffs])
    front += g(*[circle(x, y + dy, r, fill=WHITE) for x, y, r in puffs])
    front += shine(112, 66 + dy, 9, 4, -20, 0.9)
    return {"front": front}


def gills(skin, pose, detail):
    frond, edge = "#FF7E9D", "#C24A6A"
    wave = 0 if pose == "idle" else 8
    out = ""
    for sign in (-1, 1):
        for i, (dx, dy) in enumerate(((-34, -30), (-42, -4), (-36, 22))):
            x0 = CX + sign * 62
            y0 = 118 + i * 14
            x1, y1 = x0 + sign * -dx, y0 + dy - sign * wave * (1 - i)
            d = "M %s,%s Q %s,%s %s,%s" % (num(x0), num(y0), num((x0 + x1) / 2), num(y0 - 6), num(x1), num(y1))
            out += path(d, **line_style(edge, 16)) + path(d, **line_style(frond, 9))
            out += circle(x1, y1, 6, fill=light(frond, 0.35))
    return {"back": out}


def question_mark(cx, cy, h, fill="#FFD23F", edge="#8A5A00"):
    """A '?' drawn with a stroke and a dot; h is its height."""
    s = h / 100.0
    d = "M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s L %s,%s" % (
        num(cx - 20 * s), num(cy - 26 * s),
        num(cx - 20 * s), num(cy - 56 * s), num(cx + 24 * s), num(cy - 58 * s), num(cx + 24 * s), num(cy - 28 * s),
        num(cx + 24 * s), num(cy - 10 * s), num(cx + 1 * s), num(cy - 6 * s), num(cx + 1 * s), num(cy + 12 * s),
        num(cx + 1 * s), num(cy + 16 * s))
    return (path(d, **line_style(edge, 26 * s)) + circle(cx + 1 * s, cy + 40 * s, 14 * s, fill=edge) +
            path(d, **line_style(fill, 14 * s)) + circle(cx + 1 * s, cy + 40 * s, 8 * s, fill=fill))


def mystery(skin, pose, detail):
    front = question_mark(128, 178, 52 if detail != "small" else 58)
    extra = ""
    if detail != "small":
        extra = g(question_mark(40, 78, 24, "#FFF1A6", "#8A6A20"), transform="rotate(-16 40 78)") + \
            g(question_mark(220, 64, 18, "#FFF1A6", "#8A6A20"), transform="rotate(14 220 64)")
    return {"front": front, "extra": extra}


SKINS = [
    Skin("Pip", "#FF9B3D", belly="#FFE3BF", feature=goggles),
    Skin("Marlo", "#F25C54", belly="#FFD3C8", feature=snorkel, mouth=False),
    Skin("Juniper", "#FF8EC7", belly="#FFE2F1", feature=bunny_ears),
    Skin("Basil", "#93D14F", belly="#E6F7CC", feature=sprout),
    Skin("Goldie", GOLD, belly="#FFF1B8", outline="#B9780F", feature=crown),
    Skin("Wren", "#D98A52", belly="#FCE3C6", feature=crest_and_beak, mouth=False),
    Skin("Tansy", "#FFEED2", belly=WHITE, outline="#C49A6C", feature=sun_hat),
    Skin("Quill", "#A66BE0", belly="#EEDDFF", feature=quills),
    Skin("Olo", "#F8F7F2", belly=WHITE, arms="#2F3440", outline="#8790A6", feature=panda,
         eyes="white"),
    Skin("Brisket", "#B07A4F", belly="#F3D9BC", feature=floppy_ears),
    Skin("Nimbus", "#CFE2F7", belly="#F5FAFF", outline="#7090BC", feature=cloud_hat),
    Skin("Kelpie", "#86E3C3", belly="#DCFBEF", outline="#2C8A72", feature=gills),
    Skin("Surprise", "#5E6384", belly="#767BA0", outline="#30344C", feature=mystery, mouth=False,
         eyes="glow", cheeks=False),
]


def char_shadow():
    layers = "".join(ellipse(90, 35, 88 - 12 * i, 33 - 5 * i, fill=DEEP, fill_opacity=0.09) for i in range(5))
    return document(180, 70, layers)


def char_placeholder():
    """ui_char_big: a neutral silhouette of the common body."""
    fill, edge = "#B9C6D4", "#8596AB"
    body = (ellipse(128, 222, 74, 14, fill=DEEP, fill_opacity=0.12) +
            ellipse(62, 178, 15, 24, 38, **outlined(fill, LINE, stroke=edge)) +
            ellipse(194, 178, 15, 24, -38, **outlined(fill, LINE, stroke=edge)) +
            ellipse(100, 212, 19, 12, -8, **outlined(fill, LINE, stroke=edge)) +
            ellipse(156, 212, 19, 12, 8, **outlined(fill, LINE, stroke=edge)) +
            ellipse(CX, CY, RX, RY, **outlined(fill, LINE, stroke=edge)) +
            shine(100, 106, 22, 10, -32, 0.45))
    return document(256, 256, body)


# ----------------------------------------------------------------------------------------
# Sharks: side view, facing left, 320 x 200.

SHARK_TOP = ("M 14,110 C 18,78 60,56 120,55 C 178,54 232,78 268,102")
SHARK_BOTTOM = ("L 268,118 C 232,136 186,158 126,158 C 70,158 24,146 14,124 Q 10,117 14,110 Z")


def cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def shark_back_y(x):
    """The y of the shark's back at x (the top curve above)."""
    segs = [((14, 110), (18, 78), (60, 56), (120, 55)), ((120, 55), (178, 54), (232, 78), (268, 102))]
    for seg in segs:
        if seg[0][0] <= x <= seg[3][0]:
            lo, hi = 0.0, 1.0
            for _ in range(40):
                mid = (lo + hi) / 2
                if cubic(*seg, mid)[0] < x:
                    lo = mid
                else:
                    hi = mid
            return cubic(*seg, lo)[1]
    return 110.0


def shark(kind):
    pal = {
        "grey": dict(body="#93A3B8", belly="#EEF3F8", edge="#3E4A63"),
        "tiger": dict(body="#E6A75C", belly="#FFF1DA", edge="#6E4220", stripe="#8A4E24"),
        "hammer": dict(body="#5E7090", belly="#DCE4EE", edge="#222C44"),
    }[kind]
    body, belly, edge = pal["body"], pal["belly"], pal["edge"]
    lw = 6.5
    fin = outlined(shade(body, 0.12), lw, stroke=edge)
    parts = [
        # fins first: the body covers their roots
        path("M 108,62 C 120,36 138,16 170,10 C 162,30 162,48 178,62 Z", **fin),
        path("M 254,110 C 272,88 290,58 312,30 C 316,62 308,90 292,110 C 306,126 314,148 308,176 C 288,160 270,136 254,118 Z", **fin),
        path("M 206,140 C 212,152 220,160 236,160 C 232,150 230,142 226,134 Z", **fin),
        path("M 200,70 L 208,58 L 216,74 Z", **fin) if kind == "grey" else "",
    ]
    parts.append(path(SHARK_TOP + " " + SHARK_BOTTOM, fill=body))
    # the pale belly, inside the outline
    parts.append(path("M 22,132 C 52,150 90,154 128,153 C 180,152 222,136 262,118 "
                      "C 222,128 180,138 130,138 C 90,138 52,136 22,132 Z", fill=belly))
    if kind == "tiger":
        for x, h, w in ((136, 34, 11), (160, 36, 12), (184, 33, 11), (207, 28, 10), (228, 22, 9), (112, 24, 9)):
            y0 = shark_back_y(x) - 2
            parts.append(path("M %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Z" % (
                num(x - w / 2), num(y0), num(x - w * 0.1), num(y0 + h * 0.6), num(x + 3), num(y0 + h),
                num(x + w * 0.4), num(y0 + h * 0.5), num(x + w / 2 + 2), num(y0)), fill=pal["stripe"]))
        for x, y, r in ((88, 72, 4), (100, 66, 3), (74, 80, 3)):
            parts.append(circle(x, y, r, fill=pal["stripe"]))
    # the one highlight along the back
    parts.append(path("M 60,72 C 90,60 140,58 190,66", **line_style(WHITE, 7, stroke_opacity=0.45)))
    # gills
    parts.append(path("M 112,98 Q 106,110 110,124 M 124,96 Q 118,110 122,126 M 136,96 Q 130,110 134,126",
                      **line_style(edge, 4, stroke_opacity=0.8)))
    # the body's outline over everything inside it
    parts.append(path(SHARK_TOP + " " + SHARK_BOTTOM, fill="none", stroke=edge, stroke_width=lw,
                      stroke_linejoin="round"))
    # pectoral fin over the body
    parts.append(path("M 118,140 C 124,164 134,182 164,192 C 162,172 162,156 158,142 Z", **fin))
    # the open, toothy mouth
    mouth = "M 20,122 C 40,128 72,130 100,122 C 86,146 50,152 28,138 Q 20,131 20,122 Z"
    parts.append(path(mouth, fill="#6B2233"))
    parts.append(ellipse(62, 140, 18, 5.5, -4, fill="#E8667A"))
    teeth = ""
    for i in range(6):
        x = 26 + i * 12
        y = 123.5 + 4 * math.sin(math.pi * (x - 20) / 80)
        teeth += poly([(x - 5, y), (x + 5, y + 0.5), (x, y + 11)], fill=WHITE)
    for i in range(4):
        x = 40 + i * 13
        y = 142 - 2 * math.sin(math.pi * (x - 28) / 72) + 3
        teeth += poly([(x - 4.5, y), (x + 4.5, y), (x, y - 9)], fill=WHITE)
    parts.append(teeth)
    parts.append(path(mouth, fill="none", stroke=edge, stroke_width=4.5, stroke_linejoin="round"))
    if kind == "hammer":
        parts.append(hammer_head(body, edge, lw))
    else:
        parts.append(shark_eye(58, 92, edge))
    return document(320, 200, "".join(parts))


def shark_eye(x, y, edge):
    return (circle(x, y, 13, **outlined(WHITE, 3.5, stroke=edge)) +
            circle(x - 4, y + 2, 6.5, fill=INK) + circle(x - 6, y, 2.2, fill=WHITE) +
            path("M %s,%s L %s,%s" % (num(x - 18), num(y - 8), num(x + 14), num(y - 18)),
                 **line_style(edge, 7)))


def hammer_head(body, edge, lw):
    """The hammer: a wide lobe across the front of the head, an eye at either end."""
    lobe = path("M 40,34 C 62,30 70,44 64,60 C 60,74 56,86 58,100 C 60,112 66,124 64,140 "
                "C 62,156 48,162 34,156 C 20,150 22,134 28,122 C 34,110 34,96 30,82 C 26,66 18,38 40,34 Z",
                **outlined(shade(body, 0.06), lw, stroke=edge))
    sheen = path("M 34,46 C 44,42 52,46 54,54", **line_style(WHITE, 5, stroke_opacity=0.45))
    eyes = ""
    for y, flip in ((52, 1), (142, -1)):
        eyes += circle(38, y, 10, **outlined(WHITE, 3, stroke=edge))
        eyes += circle(34, y + 1, 5, fill=INK) + circle(32, y - 1, 1.8, fill=WHITE)
        eyes += path("M 24,%s L 50,%s" % (num(y - 10 * flip - 2 * flip), num(y - 15 * flip)),
                     **line_style(edge, 6))
    return lobe + sheen + eyes


# ----------------------------------------------------------------------------------------
# The gates: a lane-rope of floats between two chrome posts. The sprite is drawn 3.2 x 0.8
# world units (4:1); the up one and the down one mirror each other across the long axis.

def gate(up):
    w, h = 400.0, 100.0
    rope_y = 46.0
    parts = [
        rect(20, rope_y - 18, 360, 36, 18, fill=DEEP, fill_opacity=0.16, transform="translate(0 8)"),
        path("M 30,%s L 370,%s" % (num(rope_y), num(rope_y)), **line_style("#2E5E86", 6)),
    ]
    n = 9
    span = 300.0
    fw = span / n
    for i in range(n):
        x = 50 + i * fw
        color = "#FF5A5F" if i % 2 == 0 else "#FFFFFF"
        edge = shade(color, 0.35) if i % 2 == 0 else "#8FA6BF"
        parts.append(rect(x + 2, rope_y - 20, fw - 4, 40, 16, **outlined(color, 4, stroke=edge)))
        parts.append(rect(x + 8, rope_y - 15, fw - 16, 7, 3.5, fill=WHITE, fill_opacity=0.55))
    for x in (24.0, 376.0):
        parts.append(circle(x, rope_y + 6, 22, fill=DEEP, fill_opacity=0.18))
        parts.append(circle(x, rope_y, 22, **outlined("#D8E4EE", 5, stroke="#5B7390")))
        parts.append(circle(x, rope_y, 11, **outlined("#AFC2D3", 3.5, stroke="#5B7390")))
        parts.append(shine(x - 7, rope_y - 9, 7, 3.5, -30, 0.8))
    # the water lapping on the pool side (below for the upper gate)
    parts.append(path("M 44,84 Q 64,76 84,84 T 124,84 T 164,84 T 204,84 T 244,84 T 284,84 T 324,84 T 356,84",
                      **line_style(WHITE, 4, stroke_opacity=0.6)))
    body = "".join(parts)
    if not up:
        body = g(body, transform="translate(0 %s) scale(1 -1)" % num(h))
    return document(w, h, body)


# ----------------------------------------------------------------------------------------
# Field effects

def splash():
    """A water splat: a round core, petals thrown outwards, loose drops further out."""
    parts = [circle(128, 128, 96, fill="#BDEFFF", fill_opacity=0.35)]
    petals = [(0, 88, 19), (33, 78, 14), (62, 92, 17), (96, 80, 13), (128, 90, 18), (160, 80, 14),
              (192, 94, 17), (226, 78, 13), (258, 90, 18), (292, 80, 14), (326, 92, 16)]
    for angle, dist, r in petals:
        t = math.radians(angle)
        parts.append(droplet(128 + (dist - 8) * math.cos(t), 128 + (dist - 8) * math.sin(t), r, angle - 90, WHITE, 1))
    parts.append(circle(128, 128, 62, fill=WHITE))
    parts.append(circle(128, 128, 44, fill="#CFF3FF"))
    parts.append(circle(128, 128, 44, fill="none", stroke="#A8E4F7", stroke_width=4.0))
    parts.append(shine(114, 112, 16, 8, -30, 0.9))
    for angle, dist, r in ((16, 120, 6), (80, 118, 5), (145, 122, 6), (208, 118, 5), (272, 122, 6), (340, 116, 5)):
        t = math.radians(angle)
        parts.append(circle(128 + dist * math.cos(t), 128 + dist * math.sin(t), r, fill=WHITE, fill_opacity=0.9))
    return document(256, 256, "".join(parts))


def bite_jaw(upper):
    """A shark's jaw seen from the front, its teeth towards the other jaw: the bite closes
    the two over the character. Drawn teeth down; the lower jaw (paler, with its tongue)
    is drawn the same way and flipped by the game."""
    body, edge, gum, gum_light = ("#93A3B8", "#3E4A63", "#6B2233", "#E8667A") if upper else \
        ("#B4C1D1", "#3E4A63", "#7A2A3C", "#F08A9A")
    w, h = 256.0, 128.0
    jaw = "M 8,96 C 8,40 60,10 128,10 C 196,10 248,40 248,96 Q 248,104 240,104 L 16,104 Q 8,104 8,96 Z"
    parts = [path(jaw, **outlined(body, 7, stroke=edge)),
             path("M 40,46 C 70,26 110,20 150,22", **line_style(WHITE, 9, stroke_opacity=0.45)),
             rect(14, 84, 228, 20, 10, fill=gum),
             rect(30, 86, 196, 6, 3, fill=gum_light, fill_opacity=0.8)]
    if not upper:
        parts.append(ellipse(128, 78, 46, 14, fill=gum_light))  # the tongue, behind the teeth
    for i in range(9 if upper else 8):
        x = (22 + i * 26.5) if upper else (35 + i * 26.5)
        parts.append(poly([(x - 11, 96), (x + 11, 96), (x, 126)], fill=WHITE, stroke="#C9D3DE", stroke_width=2.5,
                          stroke_linejoin="round"))
    return document(w, h, "".join(parts))


def bite_flash():
    """The flash where the jaws meet: a jagged star, white with a pale gold rim."""
    points = star_points(128, 128, 124, 58, n=9, turn=-80)
    return document(256, 256, poly(points, fill="#FFF6C0", stroke="#FFD23F", stroke_width=6.0,
                                   stroke_linejoin="round") +
                    circle(128, 128, 44, fill=WHITE))


def drop():
    return document(64, 64, droplet(32, 40, 15, 0, "#E4F8FF", 1, stroke="#7CCBEA", stroke_width=3.0) +
                    shine(27, 38, 4, 7, 20, 0.9))


def bubble():
    return document(64, 64, circle(32, 32, 26, fill=WHITE, fill_opacity=0.22, stroke=WHITE,
                                   stroke_width=4.0, stroke_opacity=0.9) +
                    path("M 18,28 A 15 15 0 0 1 30,16", **line_style(WHITE, 5, stroke_opacity=0.95)) +
                    circle(42, 44, 3, fill=WHITE, fill_opacity=0.7))


def blob(circles):
    """Overlapping circles as one path, so a translucent fill covers their union once."""
    return " ".join("M %s,%s a %s,%s 0 1 0 %s,0 a %s,%s 0 1 0 %s,0 Z" % (
        num(x - r), num(y), num(r), num(r), num(2 * r), num(r), num(r), num(-2 * r)) for x, y, r in circles)


def smoke():
    puffs = [(64, 76, 34), (38, 82, 24), (92, 82, 25), (50, 56, 24), (80, 52, 23), (64, 38, 18)]
    soft = [(x, y, r + 6) for x, y, r in puffs]   # a paler rim makes the edge soft
    return document(128, 128, path(blob(soft), fill="#EAF6FB", fill_opacity=0.3) +
                    path(blob(puffs), fill="#EAF6FB", fill_opacity=0.6) +
                    shine(50, 44, 14, 7, -30, 0.5))


def plain(color):
    return document(16, 16, rect(0, 0, 16, 16, fill=color))


# ----------------------------------------------------------------------------------------
# UI

BLUE = "#3E86D4"
GREEN = "#5CC23C"


def lip_button(w, h, face, r=None):
    """A rounded button with a darker lip below, a border and one top highlight."""
    r = r if r is not None else h / 2 - 8
    lip = shade(face, 0.32)
    return (rect(6, 16, w - 12, h - 20, r, fill=DEEP, fill_opacity=0.18) +
            rect(6, 10, w - 12, h - 20, r, fill=lip) +
            rect(6, 4, w - 12, h - 22, r, **outlined(face, 5, stroke=lip)) +
            rect(28, 14, w - 56, (h - 22) * 0.28, (h - 22) * 0.14, fill=WHITE, fill_opacity=0.3))


def round_base(cx=128.0, cy=128.0, r=112.0, face="#F4FAFF", rim="#8FA3B8"):
    """A round button: face, darker lip below, highlight."""
    return (circle(cx, cy + 8, r, fill=DEEP, fill_opacity=0.16) +
            circle(cx, cy + 4, r - 2, fill=rim) +
            circle(cx, cy - 2, r - 6, **outlined(face, 5, stroke=rim)) +
            path("M %s,%s A %s %s 0 0 1 %s,%s" % (num(cx - r * 0.62), num(cy - r * 0.42), num(r * 0.74),
                                                 num(r * 0.74), num(cx + r * 0.2), num(cy - r * 0.72)),
                 **line_style(WHITE, r * 0.09, stroke_opacity=0.85)))


def ui_arrow(right):
    """The shop's page arrow: a light round button with a blue chevron."""
    d = "M 108,76 L 160,128 L 108,180" if right else "M 148,76 L 96,128 L 148,180"
    return document(256, 256, round_base() + glyph([("line", d, 30)], BLUE, 5))


def ui_page_dot():
    """One page of the shop: white, as the game lights the page on view and dims the rest."""
    return document(64, 64, circle(32, 32, 28, fill=WHITE))


def ui_play():
    face = GREEN
    rim = shade(face, 0.32)
    tri = "M 104,78 L 182,124 Q 190,128 182,133 L 104,179 Q 94,184 94,172 L 94,85 Q 94,73 104,78 Z"
    return document(256, 256,
                    circle(128, 136, 120, fill=DEEP, fill_opacity=0.18) +
                    circle(128, 128, 120, fill=WHITE) +
                    circle(128, 132, 106, fill=rim) +
                    circle(128, 124, 104, **outlined(face, 5, stroke=rim)) +
                    path("M 58,96 A 78 78 0 0 1 120,48", **line_style(WHITE, 11, stroke_opacity=0.45)) +
                    path(tri, fill=DEEP, fill_opacity=0.2, transform="translate(4 7)") +
                    path(tri, fill=WHITE, stroke="#EAF7E4", stroke_width=3.0, stroke_linejoin="round"))


def ui_close():
    red = "#F25A5A"
    x = "M 94,90 L 162,158 M 162,90 L 94,158"
    return document(256, 256, round_base(face=red, rim=shade(red, 0.3), r=112) +
                    path(x, **line_style(shade(red, 0.45), 30), transform="translate(0 5)") +
                    path(x, **line_style(WHITE, 26)))


def ui_badge():
    red = "#FF3B4E"
    return document(64, 64, circle(32, 34, 28, fill=DEEP, fill_opacity=0.2) +
                    circle(32, 32, 28, fill=WHITE) + circle(32, 32, 22, fill=red) +
                    shine(26, 24, 8, 4, -30, 0.6))


def ui_counter():
    return document(360, 120, rect(4, 6, 352, 108, 54, fill="#0E3B52", fill_opacity=0.45, stroke=WHITE,
                                   stroke_width=5.0, stroke_opacity=0.7) +
                    rect(40, 16, 280, 18, 9, fill=WHITE, fill_opacity=0.15))


def gift_box(cx, cy, s, box, ribbon, bow=True, lock=False):
    """A gift box; s scales a 200-unit drawing centred at (cx, cy)."""
    edge, redge = shade(box, 0.4), shade(ribbon, 0.4)
    lw = 6.0
    parts = [
        ellipse(100, 176, 70, 10, fill=DEEP, fill_opacity=0.16),
        rect(40, 86, 120, 88, 12, **outlined(box, lw, stroke=edge)),
        rect(40, 86, 120, 16, 0, fill=shade(box, 0.15)),
        rect(88, 86, 24, 88, 0, fill=ribbon),
        rect(40, 86, 120, 88, 12, fill="none", stroke=edge, stroke_width=lw),
        rect(30, 62, 140, 32, 10, **outlined(light(box, 0.1), lw, stroke=edge)),
        rect(86, 62, 28, 32, 0, fill=ribbon),
        rect(30, 62, 140, 32, 10, fill="none", stroke=edge, stroke_width=lw),
        rect(42, 68, 60, 8, 4, fill=WHITE, fill_opacity=0.4),
    ]
    if bow:
        loop = outlined(ribbon, lw, stroke=redge)
        parts += [path("M 100,62 C 80,30 52,32 58,50 C 62,62 84,64 100,62 Z", **loop),
                  path("M 100,62 C 120,30 148,32 142,50 C 138,62 116,64 100,62 Z", **loop),
                  ellipse(100, 60, 12, 9, **outlined(ribbon, lw, stroke=redge)),
                  shine(72, 44, 7, 3.5, 30, 0.55)]
    if lock:
        metal, medge = "#C9D3DE", "#5A6A80"
        parts += [path("M 86,132 L 86,118 A 14 14 0 0 1 114,118 L 114,132", **line_style(medge, 12)),
                  path("M 86,132 L 86,118 A 14 14 0 0 1 114,118 L 114,132", **line_style(metal, 6)),
                  rect(78, 126, 44, 36, 8, **outlined(metal, 5, stroke=medge)),
                  circle(100, 141, 5, fill=medge), rect(98, 142, 4, 10, 2, fill=medge)]
    return g(*parts, transform="translate(%s %s) scale(%s)" % (num(cx - 100 * s), num(cy - 100 * s), num(s)))


def ui_gift():
    return document(256, 256, gift_box(128, 134, 1.2, "#F2545B", "#FFD23F") +
                    sparkle(34, 60, 14, "#FFF3B0") + sparkle(224, 84, 10, WHITE) + sparkle(214, 36, 7, "#FFF3B0"))


def ui_gift_closed():
    return document(256, 256, gift_box(128, 132, 1.2, "#9AA8BA", "#C3CDD9", lock=True))


def ui_chest():
    wood, wedge = "#B8733A", "#5E3512"
    band, bedge = "#FFCE47", "#9A6410"
    parts = [
        ellipse(130, 206, 112, 12, fill=DEEP, fill_opacity=0.18),
        # body
        rect(30, 96, 200, 104, 14, **outlined(wood, 7, stroke=wedge)),
        path("M 40,130 L 220,130 M 40,166 L 220,166", **line_style(shade(wood, 0.25), 4)),
        # lid
        path("M 24,100 L 24,74 C 24,30 236,30 236,74 L 236,100 Z", **outlined(light(wood, 0.08), 7, stroke=wedge)),
        path("M 44,62 C 70,44 190,44 216,62", **line_style(shade(wood, 0.25), 4)),
        shine(78, 52, 26, 7, -10, 0.4),
        # gold bands
        rect(58, 40, 24, 160, 6, **outlined(band, 5, stroke=bedge)),
        rect(178, 40, 24, 160, 6, **outlined(band, 5, stroke=bedge)),
        rect(20, 92, 220, 16, 7, **outlined(band, 5, stroke=bedge)),
        # lock plate
        rect(108, 90, 44, 52, 10, **outlined(band, 5, stroke=bedge)),
        circle(130, 110, 7, fill=wedge), path("M 130,112 L 130,128", **line_style(wedge, 7)),
        shine(118, 98, 6, 3, -20, 0.7),
    ]
    for x in (70.0, 190.0):
        for y in (60.0, 130.0, 184.0):
            parts.append(circle(x, y, 3.5, fill=bedge))
    parts += [sparkle(238, 40, 12, "#FFF6C0"), sparkle(20, 58, 8, WHITE)]
    return document(260, 220, "".join(parts))


def ui_boom():
    parts = []
    n = 14
    for i in range(n):
        a0 = math.radians(i * 360.0 / n - 5)
        a1 = math.radians(i * 360.0 / n + 5)
        r = 250 if i % 2 == 0 else 200
        parts.append(poly([(256, 256), (256 + r * math.cos(a0), 256 + r * math.sin(a0)),
                           (256 + r * math.cos(a1), 256 + r * math.sin(a1))], fill="#FFF3A6"))
    rays = g(*parts, opacity=0.55)
    glow = "".join(circle(256, 256, r, fill=c, fill_opacity=o)
                   for r, c, o in ((170, "#FFF1A0", 0.25), (120, "#FFF6C0", 0.35), (80, WHITE, 0.5), (44, WHITE, 0.8)))
    sparks = (sparkle(130, 120, 22) + sparkle(390, 150, 16, "#FFF6C0") + sparkle(400, 380, 20) +
              sparkle(110, 370, 14, "#FFF6C0") + sparkle(256, 60, 12) + sparkle(256, 452, 12, "#FFF6C0"))
    return document(512, 512, rays + glow + sparks)


def ui_video():
    screen, edge = WHITE, "#2F7D22"
    return document(256, 256,
                    g(rect(24, 58, 160, 140, 26, fill=DEEP), path("M 176,128 L 236,86 L 236,170 Z", fill=DEEP,
                                                                   stroke=DEEP, stroke_width=12.0, stroke_linejoin="round"),
                      opacity=0.2, transform="translate(4 8)") +
                    path("M 176,128 L 236,86 L 236,170 Z", fill=screen, stroke=edge, stroke_width=12.0,
                         stroke_linejoin="round") +
                    path("M 176,128 L 236,86 L 236,170 Z", fill=screen, stroke=screen, stroke_width=4.0,
                         stroke_linejoin="round") +
                    rect(24, 58, 160, 140, 26, **outlined(screen, 8, stroke=edge)) +
                    path("M 84,96 L 134,128 L 84,160 Z", fill=GREEN, stroke=GREEN, stroke_width=10.0,
                         stroke_linejoin="round"))


def ui_leaderboard():
    parts = [round_base()]
    blocks = [(70, 126, 40, "#C7D2DE"), (108, 100, 40, "#FFC83A"), (146, 140, 40, "#E39B5B")]
    for x, top, w, c in blocks:
        parts.append(rect(x, top, w, 186 - top, 6, **outlined(c, 5, stroke=shade(c, 0.45))))
        parts.append(rect(x + 6, top + 6, w - 12, 6, 3, fill=WHITE, fill_opacity=0.5))
    parts.append(rect(62, 182, 132, 12, 6, **outlined("#5D88B8", 4, stroke=shade("#5D88B8", 0.4))))
    parts.append(poly(star_points(128, 70, 26, 12), **outlined("#FFC83A", 5, stroke=GOLD_DARK)))
    parts.append(circle(90, 146, 6, fill=shade("#C7D2DE", 0.35)))
    parts.append(circle(128, 122, 7, fill=shade("#FFC83A", 0.35)))
    parts.append(circle(166, 160, 5, fill=shade("#E39B5B", 0.35)))
    return document(256, 256, "".join(parts))


def ui_share():
    c, edge = "#3E86D4", shade("#3E86D4", 0.4)
    nodes = [(160, 80), (86, 128), (160, 176)]
    links = "M 160,80 L 86,128 L 160,176"
    return document(256, 256, round_base() +
                    path(links, **line_style(edge, 22)) + path(links, **line_style(c, 12)) +
                    "".join(circle(x, y, 26, **outlined(c, 6, stroke=edge)) + shine(x - 8, y - 10, 8, 4, -30, 0.55)
                            for x, y in nodes))


def gear_points(cx, cy, r_out, r_in, teeth=8):
    pts = []
    step = 360.0 / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-step * 0.22, r_out), (step * 0.22, r_out), (step * 0.32, r_in), (step * 0.68, r_in)):
            t = math.radians(a + da)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def ui_settings():
    edge = "#2F5677"
    d = "M " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in gear_points(128, 128, 104, 78)) + " Z"
    hole = "M 164,128 A 36 36 0 1 0 92,128 A 36 36 0 1 0 164,128 Z"
    return document(256, 256,
                    path(d + " " + hole, fill=DEEP, fill_opacity=0.22, fill_rule="evenodd", transform="translate(0 8)") +
                    path(d + " " + hole, fill="#F4FAFF", fill_rule="evenodd", stroke=edge, stroke_width=9.0,
                         stroke_linejoin="round") +
                    path("M 70,92 A 70 70 0 0 1 120,60", **line_style(WHITE, 8, stroke_opacity=0.9)))


def ui_panel():
    """The popups' panel: a light frame round a blue well that white labels read on."""
    w, h = 900.0, 1000.0
    frame, edge, well = "#EAF6FF", "#9CC3E0", BLUE
    return document(w, h,
                    rect(10, 24, w - 20, h - 30, 64, fill=DEEP, fill_opacity=0.22) +
                    rect(10, 10, w - 20, h - 30, 64, **outlined(frame, 8, stroke=edge)) +
                    rect(40, 40, w - 80, h - 90, 44, **outlined(well, 6, stroke=shade(well, 0.3))) +
                    rect(70, 58, w - 140, 40, 20, fill=WHITE, fill_opacity=0.18))


def ui_shop_tile():
    """A shop tile: light, as the shop tints the tiles that are not the current one."""
    return document(256, 256,
                    rect(10, 18, 236, 232, 44, fill=DEEP, fill_opacity=0.18) +
                    rect(10, 14, 236, 230, 44, fill="#B9CCDD") +
                    rect(10, 8, 236, 228, 44, **outlined("#EEF6FD", 5, stroke="#B9CCDD")) +
                    rect(40, 20, 120, 12, 6, fill=WHITE, fill_opacity=0.8))


def ui_shop_frame():
    """The selected tile's frame: a bright ring round the tile's edge."""
    ring = "#FFD23F"
    return document(256, 256,
                    rect(6, 6, 244, 244, 48, fill="none", stroke=shade(ring, 0.35), stroke_width=16.0) +
                    rect(6, 6, 244, 244, 48, fill="none", stroke=ring, stroke_width=10.0) +
                    path("M 40,14 L 120,14", **line_style(WHITE, 4, stroke_opacity=0.8)) +
                    sparkle(232, 26, 20, WHITE) + sparkle(24, 226, 14, "#FFF6C0"))


def ui_focus_ring(share):
    """The keyboard focus ring's corners: a ring whose stroke is share of its outer radius,
    a darker edge either side of its light middle (the game draws the straight parts to match)."""
    ring = "#FFD23F"
    stroke = 100.0 * share
    r = 100.0 - stroke / 2
    return document(200, 200,
                    circle(100, 100, r, fill="none", stroke=shade(ring, 0.42), stroke_width=stroke) +
                    circle(100, 100, r, fill="none", stroke=ring, stroke_width=stroke * 0.6))


def corner_label(face, inner):
    """A round corner label for a shop tile; inner is what it shows."""
    return document(128, 128,
                    circle(64, 68, 56, fill=DEEP, fill_opacity=0.2) +
                    circle(64, 64, 56, fill=WHITE) +
                    circle(64, 64, 47, **outlined(face, 4, stroke=shade(face, 0.35))) +
                    shine(48, 40, 14, 6, -30, 0.45) + inner)


def ui_label_free():
    """Free for a video: a play mark in a green label."""
    tri = "M 52,42 L 90,64 L 52,86 Z"
    return corner_label(GREEN, path(tri, fill=WHITE, stroke=WHITE, stroke_width=8.0, stroke_linejoin="round"))


def ui_label_chest():
    """Found in the chest: a little chest in a purple label."""
    wood, edge, band = "#C07A3E", "#5E3512", "#FFCE47"
    chest = (rect(32, 60, 64, 34, 6, **outlined(wood, 4, stroke=edge)) +
             path("M 30,62 L 30,52 C 30,34 98,34 98,52 L 98,62 Z", **outlined(light(wood, 0.1), 4, stroke=edge)) +
             rect(28, 58, 72, 8, 4, **outlined(band, 3, stroke=edge)) +
             rect(57, 56, 14, 18, 4, **outlined(band, 3, stroke=edge)))
    return corner_label("#8E5BD6", chest)


def ui_shop_bg():
    """The shop's backdrop: white, as the shop tints it dark; faint bubbles like the end screen."""
    return ui_end_bg()


def ui_end_bg():
    """White (the game tints it with the run's water) with a soft wave along the bottom; it
    is stretched to the window. Its bubbles are ui_bubble_ring, laid out by the game so
    they stay round at any window shape."""
    parts = [rect(0, 0, 1080, 1920, fill=WHITE)]
    parts.append(path("M 0,1840 Q 135,1800 270,1840 T 540,1840 T 810,1840 T 1080,1840 L 1080,1920 L 0,1920 Z",
                      fill="#F1F1F1"))
    return document(1080, 1920, "".join(parts))


def ui_bubble_ring():
    """One of the backdrops' faint bubbles: a ring, white as the backdrop is (the game shades
    and tints it with the backdrop)."""
    return document(100, 100, circle(50, 50, 44, fill="none", stroke=WHITE, stroke_width=10.0))


def ui_logo():
    """The mark behind the title: a shark fin and a big coin over a wave."""
    w, h = 860.0, 420.0
    fin_c, fin_e = "#6F84A6", "#2C3A58"
    parts = [
        # the coin, behind the wave
        g(coin_face(560, 170, 128), transform="rotate(12 560 170)"),
        sparkle(720, 70, 26, "#FFF6C0"), sparkle(420, 60, 16, WHITE), sparkle(760, 250, 14, WHITE),
        # the fin cutting the water
        path("M 200,330 C 222,250 268,150 352,96 C 342,170 350,260 392,330 Z",
             **outlined(fin_c, 9, stroke=fin_e)),
        path("M 250,240 C 270,190 300,148 336,120", **line_style(WHITE, 12, stroke_opacity=0.45)),
        # the back wave and the front wave with its foam, a rounded band
        path("M 30,300 C 100,268 160,268 230,296 C 300,324 360,324 440,296 C 520,268 580,268 660,296 "
             "C 730,322 780,322 830,300 L 830,370 Q 830,404 796,404 L 64,404 Q 30,404 30,370 Z",
             **outlined("#2E8FD6", 8, stroke="#1D5F9E")),
        path("M 38,344 C 110,318 170,318 250,340 C 330,362 400,362 480,340 C 560,318 630,318 710,340 "
             "C 760,354 792,356 822,346 L 822,370 Q 822,396 796,396 L 64,396 Q 38,396 38,370 Z", fill="#49C6E0"),
        path("M 38,344 C 110,318 170,318 250,340 C 330,362 400,362 480,340 C 560,318 630,318 710,340 "
             "C 760,354 792,356 822,346", **line_style(WHITE, 10, stroke_opacity=0.9)),
        # splashes where the fin meets the water
        droplet(180, 300, 10, -40) + droplet(160, 270, 7, -55) + droplet(410, 296, 9, 40) + droplet(432, 268, 6, 55),
        circle(120, 380, 12, fill=WHITE, fill_opacity=0.35), circle(660, 392, 9, fill=WHITE, fill_opacity=0.35),
        circle(700, 372, 5, fill=WHITE, fill_opacity=0.35),
    ]
    return document(w, h, "".join(parts))


# ----------------------------------------------------------------------------------------
# Settings: the switch icons (a glyph on a light round button, greyed and crossed when
# the setting is off), the row each switch sits in, the revive popup's circle and the
# toast a short message shows in.

FACE = "#F4FAFF"          # the light round button's face (as round_base)
GLYPH_ON = BLUE
GLYPH_OFF = "#9AA8BA"
CROSS = "#F25A5A"         # the close button's red
GLYPH_SHADOW = mix(FACE, DEEP, 0.16)   # opaque, so overlapping parts do not darken


def arc_d(cx, cy, r, a0, a1):
    """An arc's path from angle a0 to a1 (degrees, 0 to the right, clockwise)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    return "M %s,%s A %s %s 0 %d 1 %s,%s" % (num(x0), num(y0), num(r), num(r), 1 if a1 - a0 > 180 else 0,
                                            num(x1), num(y1))


def ellipse_d(cx, cy, rx, ry, rot=0):
    """A closed ellipse as a path, its long axis turned by rot degrees."""
    t = math.radians(rot)
    dx, dy = rx * math.cos(t), rx * math.sin(t)
    return "M %s,%s A %s %s %s 1 0 %s,%s A %s %s %s 1 0 %s,%s Z" % (
        num(cx - dx), num(cy - dy), num(rx), num(ry), num(rot), num(cx + dx), num(cy + dy),
        num(rx), num(ry), num(rot), num(cx - dx), num(cy - dy))


def round_rect_d(x, y, w, h, r):
    return ("M %s,%s L %s,%s Q %s,%s %s,%s L %s,%s Q %s,%s %s,%s L %s,%s Q %s,%s %s,%s L %s,%s Q %s,%s %s,%s Z"
            % tuple(num(v) for v in (x + r, y, x + w - r, y, x + w, y, x + w, y + r, x + w, y + h - r,
                                     x + w, y + h, x + w - r, y + h, x + r, y + h, x, y + h, x, y + h - r,
                                     x, y + r, x, y, x + r, y)))


def glyph(parts, color, lw=6.0):
    """Shapes drawn as one sticker: a soft shadow below, a darker edge round the whole
    outline, then the fill. parts are ("fill", d) for a filled path and ("line", d, width)
    for a stroked one."""
    def layer(col, grow):
        out = []
        for part in parts:
            if part[0] == "fill":
                edge = dict(stroke=col, stroke_width=float(grow), stroke_linejoin="round") if grow else {}
                out.append(path(part[1], fill=col, **edge))
            else:
                out.append(path(part[1], **line_style(col, part[2] + grow)))
        return "".join(out)
    return (g(layer(GLYPH_SHADOW, 2 * lw), transform="translate(0 6)") +
            layer(shade(color, 0.4), 2 * lw) + layer(color, 0))


def glint(d, width=6.0, opacity=0.6):
    """A glyph's one light stroke."""
    return path(d, **line_style(WHITE, width, stroke_opacity=opacity))


def slash():
    """The red stroke across an icon whose setting is off, cut out of the glyph below."""
    d = "M 70,66 L 186,182"
    return path(d, **line_style(FACE, 38)) + glyph([("line", d, 16)], CROSS, 5)


# --- the glyphs: each returns its shapes in the colour asked, on a 256 x 256 button ------

def speaker(color, waves):
    body = ("M 64,106 L 88,106 L 120,78 Q 128,72 128,82 L 128,166 Q 128,176 120,170 L 88,142 L 64,142 "
            "Q 56,142 56,134 L 56,114 Q 56,106 64,106 Z")
    parts = [("fill", body)]
    if waves:
        parts += [("line", arc_d(130, 124, 26, -45, 45), 14), ("line", arc_d(130, 124, 52, -48, 48), 14)]
    return glyph(parts, color) + glint("M 66,116 L 84,116")


def speaker_off():
    x = "M 154,108 L 186,140 M 186,108 L 154,140"
    return speaker(GLYPH_OFF, False) + glyph([("line", x, 14)], CROSS, 5)


def music_note(color):
    heads = [(90, 164), (162, 150)]
    parts = [("fill", ellipse_d(x, y, 22, 16, -22)) for x, y in heads]
    parts += [("line", "M %s,%s L %s,%s" % (num(x + 17), num(y - 4), num(x + 17), num(y - 82)), 10) for x, y in heads]
    parts.append(("fill", "M 102,70 L 184,54 L 184,78 L 102,94 Z"))
    return glyph(parts, color) + glint("M 110,76 L 150,68") + \
        "".join(glint(arc_d(x - 2, y, 11, 200, 250), 5, 0.6) for x, y in heads)


def bell(color, ringing):
    body = ("M 128,70 C 96,70 84,96 84,124 L 84,142 Q 84,152 76,158 L 70,163 Q 62,172 74,172 L 182,172 "
            "Q 194,172 186,163 L 180,158 Q 172,152 172,142 L 172,124 C 172,96 160,70 128,70 Z")
    out = glyph([("fill", ellipse_d(128, 178, 16, 14))], color)          # the clapper, below the bell
    out += glyph([("fill", ellipse_d(128, 66, 11, 11)), ("fill", body)], color)
    out += glint("M 100,132 L 100,118 C 100,102 106,92 116,86")
    if ringing:
        out += glyph([("line", arc_d(128, 118, 74, -158, -128), 10), ("line", arc_d(128, 118, 74, -52, -22), 10)],
                     color, 5)
    return out


def phone(color, buzzing):
    out = ""
    if buzzing:
        zig = [(80, 90), (68, 104), (80, 118), (68, 132), (80, 146), (68, 160)]
        left = "M " + " L ".join("%s,%s" % (x, y) for x, y in zig)
        right = "M " + " L ".join("%s,%s" % (256 - x, y) for x, y in zig)   # mirrored
        out += glyph([("line", left, 9), ("line", right, 9)], color, 5)
    out += glyph([("fill", round_rect_d(96, 62, 64, 124, 14))], color)
    out += path(round_rect_d(105, 76, 46, 84, 6), fill=light(color, 0.65))
    out += circle(128, 172, 5, fill=light(color, 0.65))
    out += glint("M 112,86 L 112,112", 5, 0.9)
    return out


def switch_icon(draw):
    return document(256, 256, round_base() + draw)


def ui_circle():
    """The revive popup's countdown: a plain light disc with a soft rim, centred so it
    drains evenly round its middle."""
    rim = "#C8D8E8"
    return document(256, 256,
                    circle(128, 128, 124, fill=rim) +
                    circle(128, 128, 117, fill=mix(rim, FACE, 0.5)) +
                    circle(128, 128, 110, fill=FACE) +
                    path(arc_d(128, 128, 88, 200, 262), **line_style(WHITE, 10, stroke_opacity=0.9)))


def ui_switch_row():
    """A settings line's background: a blue a little darker than the panel's well, with a
    light rim, so a white caption reads on it."""
    w, h = 700.0, 180.0
    row = shade(BLUE, 0.2)
    return document(w, h,
                    rect(4, 4, w - 8, h - 8, 48, fill=row, stroke=WHITE, stroke_width=5.0, stroke_opacity=0.35) +
                    rect(40, 16, w - 80, 22, 11, fill=WHITE, fill_opacity=0.1))


def ui_toast():
    """A short message's background: a dark see-through pill."""
    w, h = 760.0, 110.0
    return document(w, h,
                    rect(3, 3, w - 6, h - 6, (h - 6) / 2, fill="#1B2A3A", fill_opacity=0.85, stroke=WHITE,
                         stroke_width=3.0, stroke_opacity=0.12))


# ----------------------------------------------------------------------------------------

def sprites():
    out = {}
    for skin in SKINS:
        out["char_%s_idle" % skin.id] = critter(skin, "idle", "field")
        out["char_%s_run" % skin.id] = critter(skin, "run", "field")
        out["char_%s_small" % skin.id] = critter(skin, "idle", "small")
        out["char_%s_big" % skin.id] = critter(skin, "idle", "big")
    out["char_shadow"] = char_shadow()
    out["ui_char_big"] = char_placeholder()
    for kind in ("grey", "tiger", "hammer"):
        out["shark_" + kind] = shark(kind)
    out["coin"] = document(256, 256, coin_face(128, 122, 108))
    out["coin_double"] = document(256, 256, coin_face(128, 122, 108, rim="#FFAE2A", emblem="x2"))
    out["gate_up"] = gate(True)
    out["gate_down"] = gate(False)
    out["splash"] = splash()
    out["bite_jaw_up"] = bite_jaw(True)
    out["bite_jaw_down"] = bite_jaw(False)
    out["bite_flash"] = bite_flash()
    out["drop"] = drop()
    out["bubble"] = bubble()
    out["smoke"] = smoke()
    out["white"] = plain(WHITE)
    out["pool"] = plain(WHITE)
    out["ui_logo"] = ui_logo()
    out["ui_play"] = ui_play()
    out["ui_button_green"] = document(560, 170, lip_button(560, 170, GREEN))
    out["ui_button_grey"] = document(560, 170, lip_button(560, 170, "#A9B4C2"))
    out["ui_button_round"] = document(256, 256, round_base())
    out["ui_close"] = ui_close()
    out["ui_coin"] = document(256, 256, coin_face(128, 122, 108))
    out["ui_counter"] = ui_counter()
    out["ui_gift"] = ui_gift()
    out["ui_gift_closed"] = ui_gift_closed()
    out["ui_chest"] = ui_chest()
    out["ui_boom"] = ui_boom()
    out["ui_badge"] = ui_badge()
    out["ui_video"] = ui_video()
    out["ui_leaderboard"] = ui_leaderboard()
    out["ui_settings"] = ui_settings()
    out["ui_share"] = ui_share()
    out["ui_panel"] = ui_panel()
    out["ui_end_bg"] = ui_end_bg()
    out["ui_bubble_ring"] = ui_bubble_ring()
    out["ui_dim"] = plain("#000000")
    out["ui_shop_tile"] = ui_shop_tile()
    out["ui_shop_frame"] = ui_shop_frame()
    out["ui_arrow_left"] = ui_arrow(False)
    out["ui_arrow_right"] = ui_arrow(True)
    out["ui_page_dot"] = ui_page_dot()
    for hundredths in (3, 6, 12, 24, 48):
        out["ui_focus_ring_%02d" % hundredths] = ui_focus_ring(hundredths / 100.0)
    out["ui_label_free"] = ui_label_free()
    out["ui_label_chest"] = ui_label_chest()
    out["ui_shop_bg"] = ui_shop_bg()
    out["ui_sound_on"] = switch_icon(speaker(GLYPH_ON, True))
    out["ui_sound_off"] = switch_icon(speaker_off())
    out["ui_music_on"] = switch_icon(music_note(GLYPH_ON))
    out["ui_music_off"] = switch_icon(music_note(GLYPH_OFF) + slash())
    out["ui_notif_on"] = switch_icon(bell(GLYPH_ON, True))
    out["ui_notif_off"] = switch_icon(bell(GLYPH_OFF, False) + slash())
    out["ui_haptics_on"] = switch_icon(phone(GLYPH_ON, True))
    out["ui_haptics_off"] = switch_icon(phone(GLYPH_OFF, False) + slash())
    out["ui_circle"] = ui_circle()
    out["ui_switch_row"] = ui_switch_row()
    out["ui_toast"] = ui_toast()
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    os.makedirs(out_dir, exist_ok=True)
    for name, text in sorted(sprites().items()):
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d sprites to %s" % (len(sprites()), out_dir))


if __name__ == "__main__":
    main()
