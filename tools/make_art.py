#!/usr/bin/env python3
"""Writes every game image as SVG into assets/svg/ (one cartoon style: bold outlines, flat fills, one highlight)."""
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SVG_DIR = os.path.join(ROOT, "assets", "svg")

INK = "#2a1a12"          # outline colour shared by every picture
FONT = "Liberation Sans, Arial, sans-serif"

# Other games shown on the more-games screen: (name, base colour, accent colour).
SIBLING_GAMES = [
    ("Bouncewick", "#e8553d", "#ffd23f"),
    ("Fizzlepop", "#3d8be8", "#9ff0ff"),
    ("Tumbletop", "#47b34b", "#d8ff7a"),
    ("Zoomaroo", "#9b4de0", "#ffb3f0"),
    ("Pebbledash", "#8a6a4a", "#ffe0a8"),
    ("Wobblejar", "#e0a020", "#fff3b0"),
    ("Puddlehop", "#20a8b8", "#c8fff4"),
    ("Rocketroo", "#d8304f", "#ffcf9e"),
    ("Snugglebug", "#e86fa0", "#fff0f6"),
]


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def outlined_text(x, y, text, size, fill, stroke=INK, sw=6, anchor="middle", extra=""):
    """Text drawn twice (stroke under fill) so the outline never eats the letters."""
    common = (f'x="{x}" y="{y}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
              f'text-anchor="{anchor}" {extra}')
    return (f'<text {common} fill="{stroke}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round">{text}</text>'
            f'<text {common} fill="{fill}">{text}</text>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


# ---------------------------------------------------------------- backdrops

def bricks(w=1024, h=768, bw=96, bh=40, seed=7):
    rnd = random.Random(seed)
    shades = ["#6a2c20", "#5f271c", "#733225", "#652a1e", "#5a241a", "#783728"]
    parts = [f'<rect width="{w}" height="{h}" fill="#2e1712"/>']
    for row in range(h // bh + 1):
        off = -bw // 2 if row % 2 else 0
        for col in range(-1, w // bw + 2):
            x = col * bw + off + 3
            y = row * bh + 3
            c = rnd.choice(shades)
            parts.append(f'<rect x="{x}" y="{y}" width="{bw - 6}" height="{bh - 6}" rx="5" '
                         f'fill="{c}" stroke="#24110c" stroke-width="2"/>')
            parts.append(f'<rect x="{x + 5}" y="{y + 4}" width="{bw - 22}" height="5" rx="2.5" '
                         f'fill="#ffffff" opacity="0.12"/>')
    defs = ('<radialGradient id="v" cx="50%" cy="50%" r="70%">'
            '<stop offset="0.55" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>')
    parts.append(f'<rect width="{w}" height="{h}" fill="#1a0a06" opacity="0.22"/>')
    parts.append(f'<rect width="{w}" height="{h}" fill="url(#v)"/>')
    return svg(w, h, "".join(parts), defs)


def ends():
    defs = ('<linearGradient id="g" x1="0" x2="0" y1="0" y2="1">'
            '<stop offset="0" stop-color="#141010"/><stop offset="0.5" stop-color="#1c1614"/>'
            '<stop offset="1" stop-color="#0e0b0a"/></linearGradient>')
    return svg(256, 768, '<rect width="256" height="768" fill="url(#g)"/>', defs)


def logo():
    w, h = 600, 220
    body = []
    # target rings behind the word
    for r, c in [(100, "#ffffff"), (80, "#e8402f"), (58, "#ffffff"), (36, "#e8402f"), (16, "#ffffff")]:
        body.append(f'<circle cx="300" cy="110" r="{r}" fill="{c}" stroke="{INK}" stroke-width="5"/>')
    body.append('<rect x="18" y="62" width="564" height="100" rx="50" fill="#ffcf3f" '
                f'stroke="{INK}" stroke-width="6"/>')
    body.append('<rect x="40" y="70" width="520" height="22" rx="11" fill="#fff" opacity="0.45"/>')
    body.append(outlined_text(302, 142, "Plinkaroo", 92, INK, sw=2))
    body.append(outlined_text(300, 138, "Plinkaroo", 92, "#ffffff", stroke=INK, sw=10))
    # sparkles on the pill ends
    for x, y in ((46, 112), (554, 112)):
        body.append(f'<polygon points="{star_points(x, y, 16, 6)}" fill="#ffffff" stroke="{INK}" '
                    f'stroke-width="3" stroke-linejoin="round"/>')
    return svg(w, h, "".join(body))


# ---------------------------------------------------------------- menu kit

def tab_panel():
    w, h = 1024, 480
    p = f"M2,{h} L2,30 Q2,2 30,2 L{w - 30},2 Q{w - 2},2 {w - 2},30 L{w - 2},{h} Z"
    return svg(w, h, f'<path d="{p}" fill="#15161f" fill-opacity="0.86" stroke="#d9dcf0" '
                     f'stroke-width="4"/><path d="M30,8 L{w - 30},8" stroke="#ffffff" '
                     f'stroke-opacity="0.25" stroke-width="3" stroke-linecap="round"/>')


def tab_menu():
    w, h = 104, 42
    p = f"M2,{h - 1} L8,10 Q10,2 18,2 L{w - 18},2 Q{w - 10},2 {w - 8},10 L{w - 2},{h - 1} Z"
    return svg(w, h, f'<path d="{p}" fill="#f08a24" stroke="{INK}" stroke-width="3" '
                     f'stroke-linejoin="round"/><path d="M16,9 L{w - 16},9" stroke="#fff" '
                     f'stroke-opacity="0.5" stroke-width="4" stroke-linecap="round"/>')


def pill_button(w, h, fill, dark, light, pressed):
    r = h / 2 - 2
    dy = 2 if pressed else 0
    body = f'<rect x="2" y="{4 + dy}" width="{w - 4}" height="{h - 6}" rx="{r}" fill="{INK}"/>'
    inner = dark if pressed else fill
    body += (f'<rect x="2" y="{2 + dy}" width="{w - 4}" height="{h - 6}" rx="{r}" fill="{inner}" '
             f'stroke="{INK}" stroke-width="3"/>')
    if pressed:
        body += (f'<rect x="8" y="{5 + dy}" width="{w - 16}" height="6" rx="3" fill="#000" '
                 f'opacity="0.25"/>')
    else:
        body += (f'<rect x="{r}" y="6" width="{w - 2 * r}" height="{(h - 6) * 0.28:.1f}" '
                 f'rx="{(h - 6) * 0.14:.1f}" fill="{light}" opacity="0.6"/>')
    return svg(w, h, body)


def more_games(pressed):
    c = 90
    base, ring = ("#c2331f", "#a02818") if pressed else ("#e8442c", "#ffcf3f")
    body = f'<polygon points="{star_points(c, c, 88, 74, 16, -90)}" fill="{ring}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    body += f'<circle cx="{c}" cy="{c}" r="64" fill="{base}" stroke="{INK}" stroke-width="4"/>'
    if not pressed:
        body += f'<ellipse cx="{c - 14}" cy="{c - 38}" rx="34" ry="12" fill="#fff" opacity="0.35"/>'
    body += outlined_text(c, c - 4, "MORE", 34, "#ffffff", sw=7)
    body += outlined_text(c, c + 32, "GAMES", 30, "#ffffff", sw=7)
    return svg(180, 180, body)


def banner(name, base, accent):
    w, h = 600, 85
    body = (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="18" fill="{base}" '
            f'stroke="{INK}" stroke-width="5"/>'
            f'<rect x="16" y="9" width="{w - 32}" height="16" rx="8" fill="#fff" opacity="0.3"/>')
    body += f'<circle cx="50" cy="{h / 2}" r="26" fill="{accent}" stroke="{INK}" stroke-width="4"/>'
    body += f'<polygon points="{star_points(50, h / 2, 17, 7)}" fill="{base}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    body += outlined_text(310, 58, name, 44, "#ffffff", sw=8)
    body += (f'<rect x="{w - 96}" y="24" width="74" height="38" rx="19" fill="{accent}" '
             f'stroke="{INK}" stroke-width="3"/>')
    body += outlined_text(w - 59, 50, "PLAY", 19, INK, sw=0)
    return svg(w, h, body)


def parental_gate():
    w, h = 512, 384
    body = (f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="28" fill="#fdf3dc" '
            f'stroke="{INK}" stroke-width="6"/>'
            f'<rect x="24" y="12" width="{w - 48}" height="12" rx="6" fill="#fff" opacity="0.8"/>')
    # back spot: 90 x 90 centred on (256, 72)
    body += f'<circle cx="256" cy="72" r="40" fill="#4d9de0" stroke="{INK}" stroke-width="4"/>'
    body += (f'<path d="M272,72 L244,72 M254,60 L240,72 L254,84" fill="none" stroke="#fff" '
             f'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    body += outlined_text(256, 135, "Back", 22, "#4d9de0", sw=5)
    body += outlined_text(256, 180, "Grown-ups only!", 32, "#e8442c", sw=6)
    body += (f'<text x="256" y="214" font-family="{FONT}" font-weight="bold" font-size="19" '
             f'text-anchor="middle" fill="{INK}">Tap the star to continue</text>')
    # pass spot: 100 x 100 centred on (181, 288)
    body += f'<circle cx="181" cy="288" r="46" fill="#fff6c8" stroke="{INK}" stroke-width="3" stroke-dasharray="8 6"/>'
    body += (f'<polygon points="{star_points(181, 290, 40, 17)}" fill="#ffcf3f" stroke="{INK}" '
             f'stroke-width="4" stroke-linejoin="round"/>')
    body += f'<ellipse cx="172" cy="274" rx="9" ry="5" fill="#fff" opacity="0.7"/>'
    body += (f'<path d="M330,288 L250,288 M266,274 L248,288 L266,302" fill="none" stroke="{INK}" '
             f'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    body += (f'<text x="345" y="282" font-family="{FONT}" font-weight="bold" font-size="18" '
             f'fill="{INK}">tap the</text>'
             f'<text x="345" y="304" font-family="{FONT}" font-weight="bold" font-size="18" '
             f'fill="{INK}">star</text>')
    return svg(w, h, body)


def transparent(w, h):
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="#000" fill-opacity="0"/>')


# ---------------------------------------------------------------- gun and shot effects

def gun():
    # frame and grip; the slide (glock_upper) covers the top band, muzzle to the right
    body = (f'<path d="M4,12 L84,12 L84,28 L46,28 Q40,28 40,34 L40,36 L36,36 L30,57 '
            f'L8,57 Q4,57 5,52 L12,28 L4,26 Z" fill="#3b3f46" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linejoin="round"/>')
    # trigger guard and trigger
    body += (f'<path d="M40,30 Q40,46 54,46 Q62,46 62,36 L62,28" fill="none" stroke="{INK}" '
             f'stroke-width="4" stroke-linecap="round"/>'
             f'<path d="M40,30 Q40,46 54,46 Q62,46 62,36 L62,28" fill="none" stroke="#3b3f46" '
             f'stroke-width="1.5" stroke-linecap="round"/>'
             f'<path d="M50,29 Q52,36 48,40" fill="none" stroke="{INK}" stroke-width="3" '
             f'stroke-linecap="round"/>')
    # grip texture and highlight
    for i in range(4):
        y = 34 + i * 5
        body += f'<path d="M{15 - i * 0.7:.1f},{y} L{31 - i * 0.9:.1f},{y}" stroke="#23262b" stroke-width="2" stroke-linecap="round"/>'
    body += '<path d="M10,16 L80,16" stroke="#8a93a0" stroke-width="3" stroke-linecap="round"/>'
    return svg(87, 59, body)


def slide():
    body = (f'<path d="M2,3 Q2,1.5 4,1.5 L76,1.5 Q78.5,1.5 78.5,4 L78.5,16.5 L2,16.5 Z" '
            f'fill="#4a4f58" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M6,5.5 L72,5.5" stroke="#9aa3b0" stroke-width="2.5" stroke-linecap="round"/>')
    for i in range(5):
        x = 8 + i * 4
        body += f'<path d="M{x},8 L{x},14" stroke="{INK}" stroke-width="1.3"/>'
    body += f'<rect x="70" y="0.5" width="4" height="2.5" fill="{INK}"/>'
    return svg(80, 18, body)


def bullet():
    # 8 x 4: light enough that the gun's single push carries it across the range in about a second
    body = (f'<path d="M0.5,0.5 L5,0.5 Q7.6,0.5 7.6,2 Q7.6,3.5 5,3.5 L0.5,3.5 Z" fill="#d9a43a" '
            f'stroke="{INK}" stroke-width="0.7"/><path d="M1.5,1.4 L5.2,1.4" stroke="#fff2b0" stroke-width="0.6"/>')
    return svg(8, 4, body)


def shell():
    body = (f'<rect x="1" y="1.5" width="19" height="8" rx="1.5" fill="#e0a83c" stroke="{INK}" '
            f'stroke-width="1.5"/><rect x="17" y="0.8" width="4" height="9.4" rx="1" fill="#c58a25" '
            f'stroke="{INK}" stroke-width="1.2"/><path d="M3,4 L15,4" stroke="#fff0b0" stroke-width="1.5" '
            f'stroke-linecap="round"/>')
    return svg(22, 11, body)


def muzzle_fire():
    defs = ('<radialGradient id="f" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.35" stop-color="#fff06a"/>'
            '<stop offset="0.75" stop-color="#ff9a1f"/><stop offset="1" stop-color="#ff5a00" stop-opacity="0"/>'
            '</radialGradient>')
    body = f'<polygon points="{star_points(22.5, 22.5, 22, 8, 8, -90)}" fill="url(#f)"/>'
    body += f'<circle cx="22.5" cy="22.5" r="7" fill="#ffffff"/>'
    return svg(45, 45, body, defs)


def smoke():
    defs = ('<radialGradient id="s" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#d8d8d8" stop-opacity="0.85"/>'
            '<stop offset="0.5" stop-color="#b8b8b8" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#a0a0a0" stop-opacity="0"/></radialGradient>')
    body = ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#s)"/>'
                   for x, y, r in [(40, 40, 38), (30, 34, 22), (52, 44, 20), (40, 52, 18)])
    return svg(80, 80, body, defs)


# ---------------------------------------------------------------- targets

def can_body(w, h):
    return (f'<rect x="1" y="3" width="{w - 2}" height="{h - 6}" rx="3" fill="#e8302c" '
            f'stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="2.5" y="1" width="{w - 5}" height="4" rx="1.5" fill="#c9ced6" stroke="{INK}" stroke-width="1.2"/>'
            f'<rect x="2.5" y="{h - 5}" width="{w - 5}" height="4" rx="1.5" fill="#c9ced6" stroke="{INK}" stroke-width="1.2"/>'
            f'<path d="M1.5,{h * 0.55:.1f} Q{w / 2},{h * 0.38:.1f} {w - 1.5},{h * 0.5:.1f} L{w - 1.5},{h * 0.62:.1f} '
            f'Q{w / 2},{h * 0.5:.1f} 1.5,{h * 0.67:.1f} Z" fill="#ffffff"/>'
            f'<circle cx="{w / 2 + 2}" cy="{h * 0.28:.1f}" r="{w * 0.17:.1f}" fill="#ffd23f" stroke="{INK}" stroke-width="1"/>'
            f'<rect x="4" y="7" width="3" height="{h - 14}" rx="1.5" fill="#fff" opacity="0.55"/>')


def soda_can():
    return svg(24, 40, can_body(24, 40))


def wood_stand(w, h):
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="4" fill="#b9793d" '
            f'stroke="{INK}" stroke-width="3"/>'
            f'<rect x="5" y="4.5" width="{w - 10}" height="4" rx="2" fill="#e9b06b"/>')
    for x in range(30, w - 10, 60):
        body += f'<path d="M{x},{h * 0.55:.1f} Q{x + 14},{h * 0.4:.1f} {x + 28},{h * 0.62:.1f}" fill="none" stroke="#8a5424" stroke-width="1.5"/>'
    body += (f'<circle cx="8" cy="{h - 8}" r="2" fill="{INK}"/>'
             f'<circle cx="{w - 8}" cy="{h - 8}" r="2" fill="{INK}"/>')
    return svg(w, h, body)


def floor():
    w, h = 1024, 40
    body = (f'<rect x="-4" y="1.5" width="{w + 8}" height="{h + 4}" fill="#5b5f66" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="0" y="5" width="{w}" height="5" fill="#8d939c"/>')
    for x in range(0, w, 128):
        body += f'<path d="M{x},12 L{x},{h}" stroke="#44474d" stroke-width="2"/>'
    return svg(w, h, body)


def brick():
    return svg(40, 20, f'<rect x="1" y="1" width="38" height="18" rx="3" fill="#9a4330" '
                       f'stroke="{INK}" stroke-width="2"/><rect x="4" y="4" width="26" height="3" rx="1.5" '
                       f'fill="#fff" opacity="0.3"/>')


def bomb():
    w, h = 44, 80
    body = (f'<path d="M25,20 Q28,10 22,6 Q18,3 21,0" fill="none" stroke="#c8a26a" stroke-width="3" '
            f'stroke-linecap="round"/>')
    body += f'<polygon points="{star_points(21, 4, 5, 2, 6)}" fill="#ffd23f" stroke="#ff7a1f" stroke-width="1"/>'
    body += f'<rect x="15" y="19" width="14" height="14" rx="2" fill="#5a5f68" stroke="{INK}" stroke-width="2.5"/>'
    body += f'<circle cx="22" cy="56" r="21" fill="#2f3440" stroke="{INK}" stroke-width="3"/>'
    body += f'<ellipse cx="14" cy="47" rx="6" ry="4" fill="#ffffff" opacity="0.55" transform="rotate(-35 14 47)"/>'
    body += f'<rect x="17" y="21" width="3" height="9" rx="1.5" fill="#9aa3b0"/>'
    return svg(w, h, body)


def explode(frame):
    # frames 1-5 grow, 6-9 fade and thin out
    grow = [0.25, 0.45, 0.65, 0.85, 1.0, 1.0, 0.98, 0.95, 0.9][frame - 1]
    alpha = [1, 1, 1, 1, 1, 0.8, 0.6, 0.38, 0.18][frame - 1]
    c = 50
    rnd = random.Random(frame)
    body = []
    if frame >= 5:
        for i in range(7):
            a = i * 2 * math.pi / 7 + 0.3
            d = 30 + (frame - 5) * 4
            r = 11 + (frame - 5) * 1.5
            body.append(f'<circle cx="{c + d * math.cos(a):.1f}" cy="{c + d * math.sin(a):.1f}" r="{r:.1f}" '
                        f'fill="#8a8a8a" stroke="{INK}" stroke-width="2"/>')
    outer = 48 * grow
    body.append(f'<polygon points="{star_points(c, c, outer, outer * 0.62, 10, rnd.uniform(-90, -60))}" '
                f'fill="#ff5a1f" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    body.append(f'<polygon points="{star_points(c, c, outer * 0.72, outer * 0.45, 8, rnd.uniform(-90, -60))}" '
                f'fill="#ffae2a" stroke-linejoin="round"/>')
    if frame <= 7:
        body.append(f'<circle cx="{c}" cy="{c}" r="{outer * 0.32:.1f}" fill="#fff4a0"/>')
    return svg(100, 100, f'<g opacity="{alpha}">{"".join(body)}</g>')


def steering(size):
    s = size / 280.0
    parts = []
    wood, dark, light = "#b36b2c", "#7d4519", "#e0a060"
    for k in range(8):
        a = 22.5 + 45 * k
        # spoke from hub to handle tip, drawn along +x then rotated
        parts.append(f'<g transform="rotate({a})">'
                     f'<rect x="10" y="-6" width="96" height="12" rx="4" fill="{wood}" stroke="{INK}" stroke-width="3"/>'
                     f'<path d="M104,-7 L114,-9 Q122,-11 128,-9 Q138,-7 138,0 Q138,7 128,9 Q122,11 114,9 L104,7 Z" '
                     f'fill="{wood}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                     f'<path d="M116,-4 L130,-4" stroke="{light}" stroke-width="3" stroke-linecap="round"/>'
                     f'</g>')
    parts.append(f'<circle r="100" fill="none" stroke="{INK}" stroke-width="22"/>')
    parts.append(f'<circle r="100" fill="none" stroke="{wood}" stroke-width="16"/>')
    parts.append(f'<circle r="100" fill="none" stroke="{dark}" stroke-width="2" stroke-dasharray="14 10"/>')
    parts.append(f'<path d="M-70,-72 A100,100 0 0 1 40,-92" fill="none" stroke="{light}" stroke-width="4" stroke-linecap="round"/>')
    parts.append(f'<circle r="26" fill="{wood}" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<circle r="12" fill="#d9b24a" stroke="{INK}" stroke-width="3"/>')
    parts.append(f'<circle cx="-4" cy="-4" r="4" fill="#fff" opacity="0.6"/>')
    return svg(size, size, f'<g transform="translate({size / 2},{size / 2}) scale({s:.5f})">{"".join(parts)}</g>')


def link():
    return svg(6, 18, f'<rect x="1" y="1" width="4" height="16" rx="2" fill="none" stroke="{INK}" '
                      f'stroke-width="2"/><rect x="1.6" y="1.6" width="2.8" height="14.8" rx="1.4" fill="none" '
                      f'stroke="#b8bec8" stroke-width="1"/>')


def coin():
    c = 46
    body = (f'<circle cx="{c}" cy="{c}" r="44" fill="#c4cad3" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{c}" cy="{c}" r="35" fill="#dfe3ea" stroke="#8b929d" stroke-width="2"/>')
    for k in range(36):
        a = math.radians(k * 10)
        body += (f'<path d="M{c + 39 * math.cos(a):.1f},{c + 39 * math.sin(a):.1f} '
                 f'L{c + 43 * math.cos(a):.1f},{c + 43 * math.sin(a):.1f}" stroke="#8b929d" stroke-width="1.5"/>')
    body += f'<polygon points="{star_points(c, c + 2, 20, 8)}" fill="#c4cad3" stroke="#6d737d" stroke-width="2" stroke-linejoin="round"/>'
    body += f'<text x="{c}" y="{c + 30}" font-family="{FONT}" font-weight="bold" font-size="10" text-anchor="middle" fill="#6d737d">50</text>'
    body += f'<path d="M22,28 A32,32 0 0 1 52,14" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
    return svg(92, 92, body)


def balloon():
    w, h = 92, 142
    body = (f'<path d="M46,118 Q40,126 46,132 Q52,138 46,141" fill="none" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M46,4 C76,4 89,28 89,52 C89,82 66,108 46,114 C26,108 3,82 3,52 C3,28 16,4 46,4 Z" '
            f'fill="#e8302c" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M40,113 L52,113 L55,121 L37,121 Z" fill="#c22420" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<ellipse cx="28" cy="34" rx="9" ry="16" fill="#fff" opacity="0.6" transform="rotate(25 28 34)"/>'
            f'<circle cx="22" cy="58" r="3.5" fill="#fff" opacity="0.6"/>')
    return svg(w, h, body)


def spark():
    defs = ('<radialGradient id="p" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.3" stop-color="#ffe060"/>'
            '<stop offset="0.7" stop-color="#ff7a20" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ff3a00" stop-opacity="0"/></radialGradient>')
    body = ('<ellipse cx="8" cy="16" rx="7.5" ry="15.5" fill="url(#p)"/>'
            '<ellipse cx="8" cy="16" rx="2.2" ry="8" fill="#ffffff"/>')
    return svg(16, 32, body, defs)


def barrel_outline():
    # barrel side profile: bulging staves, 100 x 116
    return "M10,14 Q2,58 10,108 Q50,116 90,108 Q98,58 90,14 Z"


def barrel_back():
    body = (f'<path d="{barrel_outline()}" fill="#a9672c" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<ellipse cx="50" cy="14" rx="40" ry="10" fill="#3a2010" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M14,16 Q50,6 86,16" fill="none" stroke="#5a3418" stroke-width="3"/>')
    for x in (26, 42, 58, 74):
        body += f'<path d="M{x},24 Q{x + (x - 50) * 0.12:.1f},64 {x},110" fill="none" stroke="#7a4518" stroke-width="2"/>'
    return svg(100, 116, body)


def barrel_front():
    body = (f'<path d="M10,14 Q50,30 90,14 Q98,58 90,108 Q50,116 10,108 Q2,58 10,14 Z" fill="#c17a35" '
            f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M10,14 Q50,30 90,14" fill="none" stroke="#e9a35e" stroke-width="3"/>')
    for y, bow in ((34, 8), (84, 6)):
        body += (f'<path d="M{5},{y} Q50,{y + bow + 6} {95},{y}" fill="none" stroke="{INK}" stroke-width="9"/>'
                 f'<path d="M{5},{y} Q50,{y + bow + 6} {95},{y}" fill="none" stroke="#8d939c" stroke-width="5"/>')
    body += '<path d="M18,44 Q14,64 18,78" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.45"/>'
    return svg(100, 116, body)


# ---------------------------------------------------------------- table of outputs

def images():
    out = {
        "bricks": bricks(),
        "plinkaroo-logo": logo(),
        "tab1": tab_panel(),
        "tab-menu": tab_menu(),
        "button1-up": pill_button(164, 44, "#2f7de1", "#1d56a3", "#bfe0ff", False),
        "button1-press": pill_button(164, 44, "#2f7de1", "#1d56a3", "#bfe0ff", True),
        "more-game-button-up": more_games(False),
        "more-game-button-press": more_games(True),
        "ads-button-up": pill_button(152, 43, "#ffd23f", "#d6a81c", "#ffffff", False),
        "ads-button-press": pill_button(152, 43, "#ffd23f", "#d6a81c", "#ffffff", True),
        "ends-1": ends(),
        "Parental-Gate_512x384": parental_gate(),
        "button-trans-parental-gate": transparent(100, 100),
        "gun": gun(),
        "glock_upper": slide(),
        "glock_bullet1": bullet(),
        "glock_shell": shell(),
        "glock_fire": muzzle_fire(),
        "smoke": smoke(),
        "soda_can": soda_can(),
        "stand-1": wood_stand(240, 24),
        "stand-2": wood_stand(120, 24),
        "stand-3": wood_stand(56, 24),
        "stand": wood_stand(240, 24),
        "floor": floor(),
        "brick": brick(),
        "bomb": bomb(),
        "steering-1": steering(280),
        "steering-2": steering(154),
        "link": link(),
        "half-dollar2": coin(),
        "balloon": balloon(),
        "spark": spark(),
        "barrel-back": barrel_back(),
        "barrel-front": barrel_front(),
    }
    for i in range(1, 10):
        out[f"explode{i}"] = explode(i)
    for name, base, accent in SIBLING_GAMES:
        out[f"banner-{name}-600x85"] = banner(name, base, accent)
    return out


def main():
    os.makedirs(SVG_DIR, exist_ok=True)
    for name, text in images().items():
        with open(os.path.join(SVG_DIR, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
