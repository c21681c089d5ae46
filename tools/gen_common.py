"""What the content generators share: where they write, how text and pictures
are encoded, the fonts, and the pen of the hand-drawn pictures.

Every generator's generate(root) writes below root: the source tree, or the
scratch folder in which gen_content.py checks that the generators still make
the committed data/ byte for byte. Output depends on nothing but the
generator's own tables and fixed seeds: no time stamps, no environment, pinned
JPEG settings.
"""
import math
import random
import zlib
from contextlib import contextmanager
from io import BytesIO
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SOURCE = Path(__file__).resolve().parent.parent
CRLF = "\r\n"

# Debian's fonts (fonts-arphic-uming, fonts-wqy-zenhei); nothing else is drawn with.
SONG = "/usr/share/fonts/truetype/arphic/uming.ttc"  # index 0: AR PL UMing CN
HEI = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"  # index 0: WenQuanYi Zen Hei

_fonts = {}


def font(face, size):
    if (face, size) not in _fonts:
        _fonts[face, size] = ImageFont.truetype(face, size, index=0)
    return _fonts[face, size]


_root = None  # the folder holding data/ that the running generator writes below


@contextmanager
def writing_to(root):
    """Makes root the folder that write_bytes and write_text write below while a generator runs."""
    global _root
    outer, _root = _root, Path(root)
    try:
        yield
    finally:
        _root = outer


def out_root():
    assert _root is not None, "a generator writes inside writing_to(root)"
    return _root


def out_path(relative):
    path = out_root() / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    return path


# ---- text -----------------------------------------------------------------

def gbk_text(lines, final_break):
    """Lines joined by CR LF, GBK-encoded, with or without a break after the last."""
    text = CRLF.join(lines) + (CRLF if final_break else "")
    return text.encode("gbk")


def write_bytes(relative, data):
    out_path(relative).write_bytes(data)
    return data


def write_text(relative, lines, final_break):
    return write_bytes(relative, gbk_text(lines, final_break))


# ---- JPEG -----------------------------------------------------------------

def jpeg_bytes(img, quality, progressive=False, exif=None):
    """JFIF, 8-bit YCbCr without chroma subsampling, Huffman tables optimised."""
    out = BytesIO()
    options = dict(quality=quality, subsampling=0, progressive=progressive, optimize=True)
    if exif is not None:
        options["exif"] = exif
    img.convert("RGB").save(out, "JPEG", **options)
    return out.getvalue()


def segment(marker, payload):
    return bytes([0xFF, marker]) + (len(payload) + 2).to_bytes(2, "big") + payload


def after_jfif(data, extra):
    """Splices marker segments in right after the JFIF APP0 segment."""
    assert data[:4] == b"\xff\xd8\xff\xe0"
    end = 4 + int.from_bytes(data[4:6], "big")
    return data[:end] + extra + data[end:]


def seeded(*parts):
    """A random generator seeded by the given names, the same in every run."""
    return random.Random(zlib.crc32("/".join(map(str, parts)).encode("utf-8")))


# ---- the hand-drawn pen ---------------------------------------------------

def paper(size, colour, rng, grain=10, blotches=40):
    """A sheet of slightly uneven paper: grain, soft stains, darker edges."""
    w, h = size
    img = Image.new("RGB", size, colour)
    noise = Image.frombytes("L", size, rng.randbytes(w * h)).filter(ImageFilter.BoxBlur(0.6))
    tint = Image.merge("RGB", [noise.point(lambda v, c=c: max(0, min(255, c + (v - 128) * grain // 64)))
                               for c in colour])
    img = Image.blend(img, tint, 0.6)
    d = ImageDraw.Draw(img)
    for _ in range(blotches):
        x, y, r = rng.randrange(w), rng.randrange(h), rng.randrange(4, max(5, w // 6))
        shade = rng.randrange(-12, 8)
        d.ellipse([x - r, y - r, x + r, y + r], fill=tuple(max(0, min(255, c + shade)) for c in colour))
    img = img.filter(ImageFilter.GaussianBlur(1.2))
    edge = Image.new("L", size, 0)
    de = ImageDraw.Draw(edge)
    steps = max(4, min(w, h) // 10)
    for i in range(steps):
        de.rectangle([i, i, w - 1 - i, h - 1 - i], outline=int(90 * (1 - i / steps) ** 2))
    dark = Image.new("RGB", size, tuple(c // 2 for c in colour))
    return Image.composite(dark, img, edge)


def wobble(points, rng, amount=1.2, step=4.0):
    """The polyline through points, cut into short steps that waver like a hand's line."""
    out = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        for i in range(n):
            t = i / n
            out.append((x0 + (x1 - x0) * t + rng.uniform(-amount, amount),
                        y0 + (y1 - y0) * t + rng.uniform(-amount, amount)))
    out.append(points[-1])
    return out


def ink_line(draw, points, rng, fill, width=1, amount=0.9):
    draw.line(wobble(points, rng, amount), fill=fill, width=width, joint="curve")


def ink_poly(draw, points, rng, fill, outline, width=1, amount=0.9):
    shape = wobble(points + [points[0]], rng, amount)
    draw.polygon(shape, fill=fill)
    draw.line(shape, fill=outline, width=width, joint="curve")


def blob(cx, cy, rx, ry, rng, bumps=0.12, count=24, turn=0.0):
    """Points of an uneven ellipse, as a brush draws one."""
    phase = rng.uniform(0, math.tau)
    points = []
    for i in range(count):
        a = turn + math.tau * i / count
        r = 1 + bumps * math.sin(3 * a + phase) * rng.uniform(0.3, 1.0)
        points.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return points


def ink_blob(draw, cx, cy, rx, ry, rng, fill, outline, width=1, bumps=0.12):
    ink_poly(draw, blob(cx, cy, rx, ry, rng, bumps), rng, fill, outline, width, amount=0.6)


class Pen:
    """A picture being drawn by a seeded hand: ink lines and shapes that waver
    a little, washes and glows. width and amount are the pen's defaults."""

    def __init__(self, img, rng, ink, width, amount):
        self.img, self.rng, self.ink, self.width, self.amount = img, rng, ink, width, amount
        self.d = ImageDraw.Draw(img)

    def r(self, a, b):
        return self.rng.uniform(a, b)

    def line(self, points, fill=None, width=None, amount=None):
        ink_line(self.d, points, self.rng, fill or self.ink, width or self.width,
                 self.amount if amount is None else amount)

    def poly(self, points, fill, outline=None, width=None, amount=None):
        ink_poly(self.d, points, self.rng, fill, outline or self.ink, width or self.width,
                 self.amount * 0.85 if amount is None else amount)

    def oval(self, cx, cy, rx, ry, fill, outline=None, width=None, bumps=0.08):
        ink_blob(self.d, cx, cy, rx, ry, self.rng, fill, outline or self.ink, width or self.width, bumps)

    def wash(self, mask, colour, blur):
        """Lays colour through a soft-edged copy of mask (an "L" picture)."""
        self.img.paste(Image.new("RGB", self.img.size, colour), (0, 0), mask.filter(ImageFilter.GaussianBlur(blur)))
        self.d = ImageDraw.Draw(self.img)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(colour, delta):
    return tuple(max(0, min(255, c + delta)) for c in colour)

