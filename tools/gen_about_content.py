#!/usr/bin/python3
"""Writes the about tab's content: the what's-new text and the site logo, and
the program's icon in the logo's colours, one picture per size the desktop
asks for (data/icons/tq_toolbox_<size>.png)."""
from PIL import Image, ImageDraw

from gen_common import HEI, SOURCE, font, jpeg_bytes, png_bytes, write_bytes, write_text, writing_to

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
NIGHT_BLUE = (22, 44, 86)
GOLD = (212, 175, 55)
PALE_GOLD = (250, 230, 160)

WHATNEWS = [
    "V1.0 (2012.09.29)",
    "",
    " 1.完成各职业连招查询、视频演示;",
    " 2.普通关卡、幻境、日常任务BOSS图鉴和通关技巧查询;",
    " 3.完成关卡地图路径和补给点查询;",
    " 4.卡片组合属性查询;",
    " 5.各职业套装属性查询;",
    "—" * 12,
]


def write_whatnews():
    write_text("data/txt/WHATNEWS.txt", WHATNEWS, False)


def write_logo():
    img = Image.new("RGB", (200, 97), NIGHT_BLUE)
    draw = ImageDraw.Draw(img)
    for y in range(97):
        shade = 40 + y
        draw.line([(0, y), (199, y)], fill=(20, shade // 2 + 20, shade + 40))
    draw.rectangle([3, 3, 196, 93], outline=GOLD, width=2)
    big = font(HEI, 30)
    small = font(HEI, 14)
    draw.text((100, 38), "Quorvane", font=big, fill=PALE_GOLD, anchor="mm")
    draw.text((100, 72), "Telbrisk专区", font=small, fill=(255, 255, 255), anchor="mm")
    write_bytes("data/forms/logo.jpg", jpeg_bytes(img, 90))


def icon(size):
    """The logo's night-blue shading in a rounded square framed in gold, and a
    pale-gold "T" of Telbrisk; each size drawn at its own scale, so that the
    small ones stay sharp."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    shading = Image.new("RGB", (size, size))
    draw = ImageDraw.Draw(shading)
    for y in range(size):
        shade = 40 + y * 96 // size
        draw.line([(0, y), (size - 1, y)], fill=(20, shade // 2 + 20, shade + 40))
    mask = Image.new("L", (size, size), 0)
    radius = max(2, size // 6)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, fill=255)
    img.paste(shading, (0, 0), mask)
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, outline=GOLD, width=max(1, size // 16))
    draw.text((size / 2, size * 0.54), "T", font=font(HEI, round(size * 0.74)), fill=PALE_GOLD, anchor="mm",
              stroke_width=size // 24, stroke_fill=PALE_GOLD)
    return img


def write_icons():
    for size in ICON_SIZES:
        write_bytes(f"data/icons/tq_toolbox_{size}.png", png_bytes(icon(size)))


def generate(root):
    with writing_to(root):
        write_whatnews()
        write_logo()
        write_icons()


if __name__ == "__main__":
    generate(SOURCE)
