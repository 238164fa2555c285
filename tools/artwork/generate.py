#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""Generate Solvane's bundled artwork and application icon.

Every picture is drawn here as hand-written SVG, rendered to PNG with
rsvg-convert and then stripped/compressed with ImageMagick's `convert`.
The output is deterministic: no randomness, no timestamps in the PNGs.

Usage (from the repository root or anywhere else):

    python3 tools/artwork/generate.py

Requires: rsvg-convert (Debian package librsvg2-bin) and ImageMagick.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
IMAGES_DIR = ROOT / "assets" / "images"
ICONS_DIR = ROOT / "packaging" / "icons"

# Brand palette.
ORANGE = "#E09900"
ORANGE_DARK = "#B87A00"
NAVY = "#1D2530"
NAVY_SOFT = "#2E3A4A"
TEAL = "#3CBEBE"
TEAL_DARK = "#2A9595"
CORAL = "#FF4D54"
YELLOW = "#FFEB3B"
WHITE = "#FFFFFF"
CREAM = "#FFF4DE"
MINT = "#E3F6F6"
BLUSH = "#FFE9EA"
SKIN = "#A86B3C"
SKIN_LIGHT = "#E8B98A"
SKIN_DARK = "#6F4325"


# --------------------------------------------------------------------------
# Small drawing helpers
# --------------------------------------------------------------------------

def svg_doc(width: float, height: float, body: str) -> str:
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n'
    )


def code_mark(cx: float, cy: float, size: float, color: str, stroke: float | None = None) -> str:
    """The `</>` symbol drawn with strokes, centred on (cx, cy); `size` is its height."""
    s = size / 2.0
    w = stroke if stroke is not None else size * 0.16
    lx = cx - s * 1.55
    rx = cx + s * 1.55
    return (
        f'<g fill="none" stroke="{color}" stroke-width="{w:.2f}" '
        f'stroke-linecap="round" stroke-linejoin="round">'
        f'<polyline points="{lx + s * 0.75:.2f},{cy - s:.2f} {lx:.2f},{cy:.2f} {lx + s * 0.75:.2f},{cy + s:.2f}"/>'
        f'<line x1="{cx + s * 0.35:.2f}" y1="{cy - s:.2f}" x2="{cx - s * 0.35:.2f}" y2="{cy + s:.2f}"/>'
        f'<polyline points="{rx - s * 0.75:.2f},{cy - s:.2f} {rx:.2f},{cy:.2f} {rx - s * 0.75:.2f},{cy + s:.2f}"/>'
        f'</g>'
    )


def heart(cx: float, cy: float, size: float, color: str, extra: str = "") -> str:
    """A heart of width `size`, centred on (cx, cy)."""
    k = size / 100.0
    d = (
        "M 0 35 C -10 25 -50 5 -50 -18 C -50 -38 -34 -48 -22 -48 "
        "C -10 -48 -2 -40 0 -30 C 2 -40 10 -48 22 -48 "
        "C 34 -48 50 -38 50 -18 C 50 5 10 25 0 35 Z"
    )
    return (
        f'<path d="{d}" fill="{color}" {extra} '
        f'transform="translate({cx:.2f} {cy:.2f}) scale({k:.4f})"/>'
    )


def sparkle(cx: float, cy: float, r: float, color: str) -> str:
    """A four-pointed twinkle."""
    q = r * 0.28
    return (
        f'<path d="M {cx} {cy - r} Q {cx + q} {cy - q} {cx + r} {cy} '
        f'Q {cx + q} {cy + q} {cx} {cy + r} Q {cx - q} {cy + q} {cx - r} {cy} '
        f'Q {cx - q} {cy - q} {cx} {cy - r} Z" fill="{color}"/>'
    )


def soft_card(width: float, height: float, fill: str, inset: float = 10, radius: float = 36) -> str:
    """Light rounded-square backdrop that lets the artwork sit on a white panel."""
    return (
        f'<rect x="{inset}" y="{inset}" width="{width - 2 * inset}" height="{height - 2 * inset}" '
        f'rx="{radius}" fill="{fill}"/>'
    )


def shadow(cx: float, cy: float, rx: float, ry: float, opacity: float = 0.12) -> str:
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{NAVY}" opacity="{opacity}"/>'


# --------------------------------------------------------------------------
# Artwork
# --------------------------------------------------------------------------

def hero_robot() -> str:
    """Friendly robot head with circuit traces; drawn for an orange backdrop."""
    parts = []
    # Circuit traces radiating behind the head.
    traces = [
        "M 100 150 L 100 176 L 70 176 L 60 186",
        "M 128 150 L 128 168 L 150 168 L 164 182",
        "M 40 110 L 18 110 L 10 118",
        "M 160 110 L 182 110 L 190 102",
        "M 40 128 L 28 128 L 20 136 L 20 150",
        "M 160 128 L 172 128 L 180 136 L 180 156",
    ]
    for t in traces:
        parts.append(
            f'<path d="{t}" fill="none" stroke="{NAVY}" stroke-width="4" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="0.85"/>'
        )
    for (x, y) in [(60, 186), (164, 182), (10, 118), (190, 102), (20, 150), (180, 156)]:
        parts.append(f'<circle cx="{x}" cy="{y}" r="6" fill="{WHITE}" stroke="{NAVY}" stroke-width="4"/>')

    # Antenna.
    parts.append(f'<rect x="96" y="24" width="8" height="28" rx="4" fill="{NAVY}"/>')
    parts.append(f'<circle cx="100" cy="22" r="12" fill="{YELLOW}" stroke="{NAVY}" stroke-width="5"/>')
    parts.append(f'<circle cx="96" cy="18" r="3.5" fill="{WHITE}"/>')

    # Ears.
    parts.append(f'<rect x="26" y="92" width="22" height="50" rx="9" fill="{CORAL}" stroke="{NAVY}" stroke-width="5"/>')
    parts.append(f'<rect x="152" y="92" width="22" height="50" rx="9" fill="{CORAL}" stroke="{NAVY}" stroke-width="5"/>')

    # Head and screen.
    parts.append(f'<rect x="40" y="50" width="120" height="104" rx="28" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>')
    parts.append(f'<rect x="54" y="64" width="92" height="68" rx="18" fill="{NAVY}"/>')
    # Eyes.
    parts.append(f'<ellipse cx="80" cy="92" rx="10" ry="12" fill="{TEAL}"/>')
    parts.append(f'<ellipse cx="120" cy="92" rx="10" ry="12" fill="{TEAL}"/>')
    parts.append(f'<circle cx="83" cy="88" r="3.5" fill="{WHITE}"/>')
    parts.append(f'<circle cx="123" cy="88" r="3.5" fill="{WHITE}"/>')
    # Smile and cheeks.
    parts.append(f'<path d="M 86 112 Q 100 124 114 112" fill="none" stroke="{YELLOW}" stroke-width="5" stroke-linecap="round"/>')
    parts.append(f'<ellipse cx="66" cy="112" rx="6" ry="4" fill="{CORAL}" opacity="0.9"/>')
    parts.append(f'<ellipse cx="134" cy="112" rx="6" ry="4" fill="{CORAL}" opacity="0.9"/>')
    # Chin bolts.
    parts.append(f'<circle cx="62" cy="143" r="3.5" fill="{NAVY}"/>')
    parts.append(f'<circle cx="138" cy="143" r="3.5" fill="{NAVY}"/>')
    # Code badge on the forehead corner.
    parts.append(f'<circle cx="160" cy="48" r="20" fill="{TEAL}" stroke="{NAVY}" stroke-width="5"/>')
    parts.append(code_mark(160, 48, 14, WHITE, 3.6))
    # Twinkles.
    parts.append(sparkle(30, 44, 9, WHITE))
    parts.append(sparkle(46, 24, 5, YELLOW))
    return svg_doc(200, 200, "\n".join(parts))


def learner_at_laptop() -> str:
    """A learner behind a laptop, with a code bubble."""
    p = [soft_card(300, 300, CREAM)]
    # Code speech bubble.
    p.append(f'<rect x="172" y="38" width="100" height="64" rx="20" fill="{TEAL}"/>')
    p.append(f'<path d="M 190 98 L 180 122 L 210 100 Z" fill="{TEAL}"/>')
    p.append(code_mark(222, 70, 28, WHITE, 6))
    p.append(sparkle(52, 58, 10, ORANGE))
    p.append(sparkle(74, 36, 6, CORAL))

    # Hair puffs behind the head.
    p.append(f'<circle cx="96" cy="86" r="24" fill="{NAVY}"/>')
    p.append(f'<circle cx="184" cy="86" r="24" fill="{NAVY}"/>')
    # Body / shirt.
    p.append(f'<path d="M 70 262 L 70 220 Q 70 176 112 172 L 168 172 Q 210 176 210 220 L 210 262 Z" fill="{ORANGE}"/>')
    p.append(f'<path d="M 124 172 L 140 192 L 156 172 Z" fill="{CREAM}"/>')
    # Neck.
    p.append(f'<rect x="126" y="150" width="28" height="28" rx="8" fill="{SKIN_DARK}"/>')
    # Head.
    p.append(f'<circle cx="140" cy="116" r="44" fill="{SKIN}"/>')
    # Hair cap.
    p.append(
        f'<path d="M 96 116 Q 94 70 140 68 Q 186 70 184 116 Q 176 92 150 88 '
        f'Q 128 96 104 100 Q 98 106 96 116 Z" fill="{NAVY}"/>'
    )
    # Hair ties.
    p.append(f'<rect x="108" y="80" width="10" height="16" rx="4" fill="{CORAL}" transform="rotate(-35 113 88)"/>')
    p.append(f'<rect x="162" y="80" width="10" height="16" rx="4" fill="{CORAL}" transform="rotate(35 167 88)"/>')
    # Face.
    p.append(f'<circle cx="124" cy="120" r="5" fill="{NAVY}"/>')
    p.append(f'<circle cx="156" cy="120" r="5" fill="{NAVY}"/>')
    p.append(f'<circle cx="126" cy="118" r="1.6" fill="{WHITE}"/>')
    p.append(f'<circle cx="158" cy="118" r="1.6" fill="{WHITE}"/>')
    p.append(f'<path d="M 128 136 Q 140 146 152 136" fill="none" stroke="{NAVY}" stroke-width="4" stroke-linecap="round"/>')
    p.append(f'<ellipse cx="114" cy="134" rx="6" ry="4" fill="{CORAL}" opacity="0.55"/>')
    p.append(f'<ellipse cx="166" cy="134" rx="6" ry="4" fill="{CORAL}" opacity="0.55"/>')
    # Ears.
    p.append(f'<circle cx="96" cy="122" r="7" fill="{SKIN}"/>')
    p.append(f'<circle cx="184" cy="122" r="7" fill="{SKIN}"/>')
    p.append(f'<circle cx="96" cy="132" r="3" fill="{YELLOW}"/>')
    p.append(f'<circle cx="184" cy="132" r="3" fill="{YELLOW}"/>')

    # Desk.
    p.append(f'<rect x="24" y="254" width="252" height="14" rx="7" fill="{NAVY_SOFT}"/>')
    # Laptop (lid facing us).
    p.append(f'<path d="M 74 186 Q 74 176 84 176 L 216 176 Q 226 176 226 186 L 232 254 L 68 254 Z" fill="{NAVY}"/>')
    p.append(f'<rect x="56" y="248" width="188" height="12" rx="6" fill="{NAVY_SOFT}"/>')
    # Lid logo.
    p.append(f'<circle cx="150" cy="216" r="20" fill="{TEAL}"/>')
    p.append(code_mark(150, 216, 13, WHITE, 3.6))
    # Hands on the keyboard edge.
    p.append(f'<ellipse cx="92" cy="250" rx="14" ry="9" fill="{SKIN}"/>')
    p.append(f'<ellipse cx="208" cy="250" rx="14" ry="9" fill="{SKIN}"/>')
    # Mug.
    p.append(f'<rect x="242" y="222" width="24" height="32" rx="5" fill="{CORAL}"/>')
    p.append(f'<path d="M 266 230 Q 278 230 278 240 Q 278 248 266 248" fill="none" stroke="{CORAL}" stroke-width="5"/>')
    p.append(heart(254, 238, 12, WHITE))
    return svg_doc(300, 300, "\n".join(p))


def bust(cx: float, top: float, scale: float, skin: str, hair: str, shirt: str, style: str) -> str:
    """A small smiling person shown from the chest up."""
    s = scale
    g = [f'<g transform="translate({cx} {top}) scale({s})">']
    if style == "puffs":
        g.append(f'<circle cx="-26" cy="8" r="14" fill="{hair}"/><circle cx="26" cy="8" r="14" fill="{hair}"/>')
    elif style == "long":
        g.append(f'<path d="M -32 24 Q -36 -6 0 -8 Q 36 -6 32 24 L 34 66 L -34 66 Z" fill="{hair}"/>')
    # Shoulders.
    g.append(f'<path d="M -46 110 L -46 92 Q -46 62 -14 60 L 14 60 Q 46 62 46 92 L 46 110 Z" fill="{shirt}"/>')
    g.append(f'<rect x="-9" y="46" width="18" height="18" rx="6" fill="{skin}"/>')
    # Head.
    g.append(f'<circle cx="0" cy="28" r="28" fill="{skin}"/>')
    if style == "short":
        g.append(f'<path d="M -29 26 Q -30 -4 0 -3 Q 30 -4 29 26 Q 22 10 0 10 Q -22 10 -29 26 Z" fill="{hair}"/>')
    elif style == "puffs":
        g.append(f'<path d="M -28 24 Q -28 -2 0 -2 Q 28 -2 28 24 Q 14 8 -4 12 Q -18 12 -28 24 Z" fill="{hair}"/>')
    else:
        g.append(f'<path d="M -28 26 Q -26 -2 0 -2 Q 26 -2 28 26 Q 10 14 -2 4 Q -12 16 -28 26 Z" fill="{hair}"/>')
    g.append(f'<circle cx="-10" cy="30" r="3.5" fill="{NAVY}"/><circle cx="10" cy="30" r="3.5" fill="{NAVY}"/>')
    g.append(f'<path d="M -9 41 Q 0 48 9 41" fill="none" stroke="{NAVY}" stroke-width="3" stroke-linecap="round"/>')
    g.append('</g>')
    return "".join(g)


def community_sharing() -> str:
    """Three friends sharing a heart full of code."""
    p = [soft_card(300, 300, BLUSH)]
    # Connection arcs between the friends and the heart.
    p.append(
        f'<path d="M 62 176 Q 70 120 112 110 M 238 176 Q 230 120 188 110" fill="none" '
        f'stroke="{ORANGE}" stroke-width="5" stroke-linecap="round" stroke-dasharray="2 12"/>'
    )
    # Big heart with code inside.
    p.append(heart(150, 102, 130, CORAL))
    p.append(code_mark(150, 88, 30, WHITE, 7))
    # Little hearts floating.
    p.append(heart(58, 60, 26, ORANGE))
    p.append(heart(244, 52, 20, TEAL))
    p.append(heart(254, 92, 12, CORAL))
    p.append(sparkle(44, 110, 8, YELLOW))
    p.append(sparkle(262, 140, 7, ORANGE))
    # Friends.
    p.append(bust(62, 180, 0.86, SKIN_LIGHT, ORANGE_DARK, TEAL, "long"))
    p.append(bust(238, 180, 0.86, SKIN_DARK, NAVY, YELLOW, "short"))
    p.append(bust(150, 178, 1.0, SKIN, NAVY, ORANGE, "puffs"))
    return svg_doc(300, 300, "\n".join(p))


def video_lesson() -> str:
    """A chalkboard with a play button and chalk doodles."""
    w, h = 300, 295
    p = [soft_card(w, h, MINT)]
    # Easel legs.
    p.append(f'<path d="M 96 210 L 70 262 M 204 210 L 230 262 M 150 210 L 150 258" stroke="{ORANGE_DARK}" stroke-width="9" stroke-linecap="round"/>')
    # Board frame and surface.
    p.append(f'<rect x="40" y="48" width="220" height="166" rx="16" fill="{ORANGE}"/>')
    p.append(f'<rect x="54" y="62" width="192" height="138" rx="8" fill="{NAVY}"/>')
    # Chalk doodles.
    p.append(code_mark(92, 90, 18, WHITE, 3.5))
    p.append(f'<path d="M 196 84 L 226 84 M 204 96 L 226 96" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.7"/>')
    p.append(f'<path d="M 72 178 Q 84 166 96 178 T 120 178" fill="none" stroke="{YELLOW}" stroke-width="3.5" stroke-linecap="round" opacity="0.85"/>')
    p.append(f'<path d="M 188 182 L 226 182" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.5"/>')
    p.append(f'<circle cx="214" cy="160" r="7" fill="none" stroke="{CORAL}" stroke-width="3.5"/>')
    # Play button.
    p.append(f'<circle cx="150" cy="131" r="40" fill="{TEAL}"/>')
    p.append(f'<circle cx="150" cy="131" r="40" fill="none" stroke="{WHITE}" stroke-width="5" opacity="0.35"/>')
    p.append(f'<path d="M 138 110 L 172 131 L 138 152 Z" fill="{WHITE}" stroke="{WHITE}" stroke-width="6" stroke-linejoin="round"/>')
    # Chalk tray with chalk and eraser.
    p.append(f'<rect x="60" y="206" width="180" height="10" rx="5" fill="{ORANGE_DARK}"/>')
    p.append(f'<rect x="84" y="198" width="24" height="8" rx="3" fill="{WHITE}"/>')
    p.append(f'<rect x="190" y="194" width="34" height="12" rx="3" fill="{CORAL}"/>')
    # Progress bar of the video.
    p.append(f'<rect x="92" y="36" width="116" height="8" rx="4" fill="{NAVY}" opacity="0.15"/>')
    p.append(f'<rect x="92" y="36" width="52" height="8" rx="4" fill="{CORAL}"/>')
    p.append(sparkle(266, 40, 9, ORANGE))
    return svg_doc(w, h, "\n".join(p))


def puzzle_block(x: float, y: float, w: float, h: float, fill: str) -> str:
    """A coding block with a notch on top and a tab underneath."""
    n = 10  # notch offset
    d = (
        f"M {x + 6} {y} L {x + n} {y} L {x + n + 4} {y + 5} L {x + n + 16} {y + 5} L {x + n + 20} {y} "
        f"L {x + w - 6} {y} Q {x + w} {y} {x + w} {y + 6} L {x + w} {y + h - 6} Q {x + w} {y + h} {x + w - 6} {y + h} "
        f"L {x + n + 20} {y + h} L {x + n + 16} {y + h + 5} L {x + n + 4} {y + h + 5} L {x + n} {y + h} "
        f"L {x + 6} {y + h} Q {x} {y + h} {x} {y + h - 6} L {x} {y + 6} Q {x} {y} {x + 6} {y} Z"
    )
    return f'<path d="{d}" fill="{fill}"/>'


def hour_of_code() -> str:
    """An hourglass beside a stack of coding blocks."""
    w, h = 300, 295
    p = [soft_card(w, h, CREAM)]
    p.append(shadow(150, 254, 120, 10))
    # Hourglass.
    hx = 96
    p.append(f'<rect x="{hx - 50}" y="44" width="100" height="16" rx="6" fill="{ORANGE}"/>')
    p.append(f'<rect x="{hx - 50}" y="232" width="100" height="16" rx="6" fill="{ORANGE}"/>')
    p.append(f'<rect x="{hx - 44}" y="58" width="9" height="176" rx="4" fill="{ORANGE_DARK}"/>')
    p.append(f'<rect x="{hx + 35}" y="58" width="9" height="176" rx="4" fill="{ORANGE_DARK}"/>')
    glass = (
        f"M {hx - 32} 62 L {hx + 32} 62 Q {hx + 32} 112 {hx + 6} 144 L {hx + 6} 148 "
        f"Q {hx + 32} 180 {hx + 32} 230 L {hx - 32} 230 Q {hx - 32} 180 {hx - 6} 148 "
        f"L {hx - 6} 144 Q {hx - 32} 112 {hx - 32} 62 Z"
    )
    p.append(f'<path d="{glass}" fill="{MINT}" stroke="{TEAL}" stroke-width="5" stroke-linejoin="round"/>')
    # Sand: top remainder, stream, pile.
    p.append(f'<path d="M {hx - 22} 104 L {hx + 22} 104 Q {hx + 14} 128 {hx} 140 Q {hx - 14} 128 {hx - 22} 104 Z" fill="{YELLOW}"/>')
    p.append(f'<rect x="{hx - 2}" y="140" width="4" height="70" fill="{YELLOW}"/>')
    p.append(f'<path d="M {hx - 28} 228 Q {hx - 22} 196 {hx} 192 Q {hx + 22} 196 {hx + 28} 228 Z" fill="{YELLOW}"/>')
    p.append(f'<path d="M {hx - 24} 74 Q {hx - 22} 92 {hx - 14} 104" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.9"/>')
    # Stack of blocks.
    bx = 160
    p.append(puzzle_block(bx, 200, 104, 40, TEAL))
    p.append(puzzle_block(bx + 12, 158, 92, 40, CORAL))
    p.append(puzzle_block(bx, 116, 104, 40, NAVY))
    p.append(puzzle_block(bx + 18, 74, 78, 40, YELLOW))
    # Block symbols.
    p.append(code_mark(bx + 57, 94, 14, NAVY, 3.5))
    p.append(f'<path d="M {bx + 40} 128 L {bx + 40} 144 L {bx + 58} 136 Z" fill="{YELLOW}"/>')
    p.append(f'<path d="M {bx + 64} 136 L {bx + 86} 136" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
    # Repeat arrow on the coral block.
    p.append(
        f'<path d="M {bx + 44} 180 A 10 10 0 1 1 {bx + 58} 188" fill="none" stroke="{WHITE}" '
        f'stroke-width="4.5" stroke-linecap="round"/>'
    )
    p.append(f'<path d="M {bx + 52} 182 L {bx + 60} 190 L {bx + 50} 194 Z" fill="{WHITE}"/>')
    p.append(f'<path d="M {bx + 70} 178 L {bx + 92} 178" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
    p.append(f'<path d="M {bx + 24} 220 L {bx + 84} 220" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
    # Clock badge.
    p.append(f'<circle cx="246" cy="52" r="24" fill="{WHITE}" stroke="{NAVY}" stroke-width="5"/>')
    p.append(f'<path d="M 246 36 L 246 52 L 258 58" fill="none" stroke="{CORAL}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>')
    p.append(f'<circle cx="246" cy="52" r="3" fill="{NAVY}"/>')
    return svg_doc(w, h, "\n".join(p))


def coding_camp() -> str:
    """A tent and campfire under a night sky of code."""
    w, h = 300, 295
    p = [soft_card(w, h, NAVY)]
    # Stars and a moon.
    for (x, y, r) in [(46, 54, 4), (92, 36, 3), (222, 44, 3), (262, 88, 4), (34, 112, 3), (178, 30, 2.5)]:
        p.append(sparkle(x, y, r * 2.2, YELLOW))
    p.append(f'<circle cx="244" cy="56" r="22" fill="{YELLOW}"/>')
    p.append(f'<circle cx="256" cy="48" r="20" fill="{NAVY}"/>')
    # Code constellation.
    p.append(code_mark(146, 74, 34, TEAL, 6))
    # Hills.
    p.append(f'<path d="M 10 206 Q 80 160 160 190 Q 230 160 290 184 L 290 249 Q 290 285 254 285 L 46 285 Q 10 285 10 249 Z" fill="{NAVY_SOFT}"/>')
    p.append(f'<path d="M 10 226 Q 150 200 290 226 L 290 249 Q 290 285 254 285 L 46 285 Q 10 285 10 249 Z" fill="{TEAL_DARK}"/>')
    # Tent.
    p.append(f'<path d="M 36 236 L 110 118 L 184 236 Z" fill="{ORANGE}"/>')
    p.append(f'<path d="M 110 118 L 184 236 L 150 236 Z" fill="{ORANGE_DARK}"/>')
    p.append(f'<path d="M 110 150 L 84 236 L 136 236 Z" fill="{NAVY}"/>')
    p.append(f'<path d="M 110 150 L 98 236 L 110 236 Z" fill="{CORAL}"/>')
    p.append(f'<path d="M 104 110 L 110 118 L 116 110" fill="none" stroke="{ORANGE_DARK}" stroke-width="4" stroke-linecap="round"/>')
    # Pennant flag.
    p.append(f'<path d="M 110 118 L 110 96" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>')
    p.append(f'<path d="M 110 96 L 128 102 L 110 108 Z" fill="{CORAL}"/>')
    # Campfire: glow, logs, flames.
    fx, fy = 226, 238
    p.append(f'<ellipse cx="{fx}" cy="{fy - 16}" rx="50" ry="40" fill="{YELLOW}" opacity="0.16"/>')
    p.append(f'<rect x="{fx - 34}" y="{fy - 6}" width="68" height="13" rx="6" fill="{ORANGE_DARK}" transform="rotate(14 {fx} {fy})"/>')
    p.append(f'<rect x="{fx - 34}" y="{fy - 6}" width="68" height="13" rx="6" fill="#8A5A00" transform="rotate(-14 {fx} {fy})"/>')
    p.append(
        f'<path d="M {fx} {fy - 70} Q {fx + 30} {fy - 36} {fx + 22} {fy - 12} Q {fx + 16} {fy + 2} {fx} {fy + 2} '
        f'Q {fx - 16} {fy + 2} {fx - 22} {fy - 12} Q {fx - 28} {fy - 34} {fx - 10} {fy - 50} '
        f'Q {fx - 6} {fy - 36} {fx} {fy - 34} Q {fx + 6} {fy - 50} {fx} {fy - 70} Z" fill="{CORAL}"/>'
    )
    p.append(
        f'<path d="M {fx + 2} {fy - 42} Q {fx + 18} {fy - 22} {fx + 12} {fy - 8} Q {fx + 8} {fy} {fx} {fy} '
        f'Q {fx - 8} {fy} {fx - 12} {fy - 8} Q {fx - 14} {fy - 24} {fx + 2} {fy - 42} Z" fill="{YELLOW}"/>'
    )
    p.append(sparkle(fx + 30, fy - 70, 5, YELLOW))
    p.append(sparkle(fx - 28, fy - 82, 4, ORANGE))
    return svg_doc(w, h, "\n".join(p))


def make_and_code() -> str:
    """A small micro-controller board with an LED grid showing a heart."""
    w, h = 300, 295
    p = [soft_card(w, h, MINT)]
    p.append(shadow(150, 256, 112, 10))
    bx, by, bw, bh = 44, 48, 212, 196
    # Board.
    p.append(f'<rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="22" fill="{NAVY}"/>')
    p.append(f'<rect x="{bx + 6}" y="{by + 6}" width="{bw - 12}" height="{bh - 12}" rx="17" fill="none" stroke="{TEAL}" stroke-width="2" opacity="0.45"/>')
    # Mounting holes.
    for (x, y) in [(bx + 18, by + 18), (bx + bw - 18, by + 18)]:
        p.append(f'<circle cx="{x}" cy="{y}" r="7" fill="{MINT}" stroke="{ORANGE}" stroke-width="3"/>')
    # Edge connector pads.
    pads_y = by + bh - 34
    for i in range(9):
        x = bx + 22 + i * 19
        wide = i in (0, 4, 8)
        pw = 15 if wide else 7
        p.append(f'<rect x="{x + (0 if wide else 4)}" y="{pads_y}" width="{pw}" height="28" rx="3" fill="{ORANGE}"/>')
    # Buttons.
    for (x, col) in [(bx + 28, CORAL), (bx + bw - 28, CORAL)]:
        p.append(f'<rect x="{x - 16}" y="{by + 72}" width="32" height="32" rx="6" fill="{NAVY_SOFT}"/>')
        p.append(f'<circle cx="{x}" cy="{by + 88}" r="10" fill="{col}"/>')
    # LED grid, 5x5, heart lit.
    lit = {
        (0, 1), (0, 3),
        (1, 0), (1, 1), (1, 2), (1, 3), (1, 4),
        (2, 0), (2, 1), (2, 2), (2, 3), (2, 4),
        (3, 1), (3, 2), (3, 3),
        (4, 2),
    }
    gx0, gy0, step = 150 - 2 * 21, by + 32, 21
    for r in range(5):
        for c in range(5):
            cx = gx0 + c * step
            cy = gy0 + r * step
            if (r, c) in lit:
                p.append(f'<circle cx="{cx}" cy="{cy}" r="9" fill="{YELLOW}" opacity="0.3"/>')
                p.append(f'<rect x="{cx - 5}" y="{cy - 6}" width="10" height="12" rx="2.5" fill="{YELLOW}"/>')
            else:
                p.append(f'<rect x="{cx - 4}" y="{cy - 5}" width="8" height="10" rx="2" fill="{NAVY_SOFT}" stroke="#3F4D60" stroke-width="1"/>')
    # Chip and a trace.
    p.append(f'<rect x="{bx + 36}" y="{by + 124}" width="34" height="24" rx="3" fill="{NAVY_SOFT}" stroke="{TEAL}" stroke-width="2"/>')
    p.append(f'<path d="M {bx + 70} {by + 136} L {bx + 96} {by + 136} L {bx + 104} {by + 128} L {bx + 170} {by + 128}" fill="none" stroke="{TEAL}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>')
    p.append(f'<circle cx="{bx + 170}" cy="{by + 128}" r="4" fill="{TEAL}"/>')
    # Floating code badge.
    p.append(f'<circle cx="258" cy="44" r="22" fill="{ORANGE}"/>')
    p.append(code_mark(258, 44, 15, WHITE, 4))
    p.append(sparkle(34, 36, 8, CORAL))
    return svg_doc(w, h, "\n".join(p))


def app_icon() -> str:
    """Bold app mark: an orange rounded square with a navy robot face."""
    p = [
        f'<rect x="16" y="16" width="480" height="480" rx="108" fill="{ORANGE}"/>',
        # Antenna.
        f'<rect x="240" y="70" width="32" height="70" rx="16" fill="{NAVY}"/>',
        f'<circle cx="256" cy="74" r="34" fill="{YELLOW}" stroke="{NAVY}" stroke-width="20"/>',
        # Ears.
        f'<rect x="62" y="222" width="60" height="124" rx="26" fill="{NAVY}"/>',
        f'<rect x="390" y="222" width="60" height="124" rx="26" fill="{NAVY}"/>',
        # Head.
        f'<rect x="96" y="136" width="320" height="290" rx="84" fill="{NAVY}"/>',
        # Eyes.
        f'<circle cx="190" cy="258" r="42" fill="{TEAL}"/>',
        f'<circle cx="322" cy="258" r="42" fill="{TEAL}"/>',
        f'<circle cx="204" cy="244" r="13" fill="{WHITE}"/>',
        f'<circle cx="336" cy="244" r="13" fill="{WHITE}"/>',
        # Smile.
        f'<path d="M 186 344 Q 256 398 326 344" fill="none" stroke="{YELLOW}" stroke-width="30" stroke-linecap="round"/>',
    ]
    return svg_doc(512, 512, "\n".join(p))


# --------------------------------------------------------------------------
# Rendering
# --------------------------------------------------------------------------

def require_tools() -> None:
    missing = [t for t in ("rsvg-convert", "convert") if shutil.which(t) is None]
    if missing:
        sys.exit(
            "missing tools: " + ", ".join(missing)
            + " (install with: apt-get install -y librsvg2-bin imagemagick)"
        )


def render(svg_text: str, out_path: Path, width: int, height: int, workdir: Path) -> None:
    """Rasterise an SVG to an exact pixel size, then strip metadata and compress."""
    out_path.parent.mkdir(parents=True, exist_ok=True)
    svg_path = workdir / (out_path.stem.replace("@", "_") + ".svg")
    raw_path = workdir / (out_path.stem.replace("@", "_") + ".raw.png")
    svg_path.write_text(svg_text, encoding="utf-8")
    subprocess.run(
        ["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(raw_path), str(svg_path)],
        check=True,
    )
    subprocess.run(
        [
            "convert", str(raw_path),
            "-strip",
            "-define", "png:exclude-chunks=date,time",
            "-define", "png:compression-level=9",
            "-define", "png:compression-filter=5",
            "-define", "png:compression-strategy=1",
            f"PNG32:{out_path}",
        ],
        check=True,
        env={**os.environ, "SOURCE_DATE_EPOCH": "0"},
    )


def main() -> None:
    require_tools()

    # (file name, drawing, 1x width, 1x height, write an @2x variant too)
    images = [
        ("icono4.png", hero_robot, 400, 400, False),
        ("Our-Approach3-300x300.png", learner_at_laptop, 300, 300, True),
        ("Our-Approach5-300x300.png", community_sharing, 300, 300, True),
        ("time8-300x295.png", video_lesson, 300, 295, True),
        ("time4-300x295.png", hour_of_code, 300, 295, True),
        ("time5-300x295.png", coding_camp, 300, 295, True),
        ("time6-300x295.png", make_and_code, 300, 295, True),
    ]

    with tempfile.TemporaryDirectory(prefix="solvane-artwork-") as tmp:
        work = Path(tmp)
        for name, draw, w, h, hidpi in images:
            svg = draw()
            out = IMAGES_DIR / name
            render(svg, out, w, h, work)
            print(f"wrote {out.relative_to(ROOT)} ({w}x{h})")
            if hidpi:
                out2 = out.with_name(out.stem + "@2x.png")
                render(svg, out2, w * 2, h * 2, work)
                print(f"wrote {out2.relative_to(ROOT)} ({w * 2}x{h * 2})")

        icon_svg = app_icon()
        ICONS_DIR.mkdir(parents=True, exist_ok=True)
        svg_out = ICONS_DIR / "solvane.svg"
        svg_out.write_text(icon_svg, encoding="utf-8")
        print(f"wrote {svg_out.relative_to(ROOT)}")
        for n in (16, 24, 32, 48, 64, 128, 256, 512):
            out = ICONS_DIR / "hicolor" / f"{n}x{n}" / "apps" / "solvane.png"
            render(icon_svg, out, n, n, work)
            print(f"wrote {out.relative_to(ROOT)} ({n}x{n})")


if __name__ == "__main__":
    main()
