#!/usr/bin/python3
"""Writes the about tab's content: the what's-new text and the site logo."""
from PIL import Image, ImageDraw

from gen_common import HEI, SOURCE, font, jpeg_bytes, write_bytes, write_text, writing_to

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
    img = Image.new("RGB", (200, 97), (22, 44, 86))
    draw = ImageDraw.Draw(img)
    for y in range(97):
        shade = 40 + y
        draw.line([(0, y), (199, y)], fill=(20, shade // 2 + 20, shade + 40))
    draw.rectangle([3, 3, 196, 93], outline=(212, 175, 55), width=2)
    big = font(HEI, 30)
    small = font(HEI, 14)
    draw.text((100, 38), "Quorvane", font=big, fill=(250, 230, 160), anchor="mm")
    draw.text((100, 72), "Telbrisk专区", font=small, fill=(255, 255, 255), anchor="mm")
    write_bytes("data/forms/logo.jpg", jpeg_bytes(img, 90))


def generate(root):
    with writing_to(root):
        write_whatnews()
        write_logo()


if __name__ == "__main__":
    generate(SOURCE)
