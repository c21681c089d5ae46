#!/usr/bin/python3
"""Writes the map tab's content: the map table data/ini/MAP.ini and one
thumbnail of 125 x 127 pixels per place, data/jpg/<NAME>.jpg.

Each thumbnail is a small hand-drawn map of its place, in ink and wash on
paper tinted by its region: what the place's name says it holds (a lake, a
walled town, a pass, peaks, piers, halls ...), the route through it with its
supply points, and the place's name on a scroll at the top.
"""
import math

from PIL import Image, ImageDraw

from gen_common import (SONG, SOURCE, Pen, after_jfif, font, gbk_text, jpeg_bytes, paper, seeded, segment, shade,
                        write_bytes, write_text, writing_to)
from gen_world import PLACE_VARIANTS

SIZE = (125, 127)
W, H = SIZE
TOP = 22  # the map below the title scroll
TABLE_BYTES = 1350
JPEG_QUALITY = 92

# Regions in the table's file order, each with its places (name, picture, scene).
REGIONS = [
    ("中原", [("童山", "tongshan", "bare_hills"), ("洺城", "mingcheng", "river_town"),
              ("北邙山", "beimangshan", "tomb_hills"), ("豫州边境", "yuzhoubianjing", "border"),
              ("洛阳城郊", "luoyangchengjiao", "outskirts"), ("虎牢关", "hulaoguan", "pass"),
              ("金墉城", "jinyongcheng", "citadel")]),
    ("圣域圣山", [("圣山山门", "shengshanshanmen", "mountain_gate"), ("圣域神殿", "shengyushendian", "temple"),
                  ("云雾林秘境", "yunwulinmijing", "misty_forest"), ("天梯", "tianti", "sky_stairs"),
                  ("冰封峡谷", "bingfengxiagu", "ice_gorge"), ("圣泉", "shengquan", "holy_spring")]),
    ("天界大魔国", [("南天门", "nantianmen", "heaven_gate"), ("神霄废阙上", "shenxiaofeiqueshang", "sky_ruins"),
                    ("神霄废阙下", "shenxiaofeiquexia", "ruins_chasm"), ("魔国边陲", "moguobianchui", "dead_march"),
                    ("凌霄殿", "lingxiaodian", "cloud_hall"), ("瑶池", "yaochi", "jade_pool"),
                    ("魔王宫", "mowanggong", "demon_palace"), ("九幽深渊", "jiuyoushenyuan", "abyss")]),
    ("幻境关卡", [("幻境入口", "huanjingrukou", "portal"), ("镜花水月", "jinghuashuiyue", "moon_water"),
                  ("梦魇回廊", "mengyanhuilang", "nightmare_corridor"), ("无尽塔", "wujinta", "endless_tower"),
                  ("幻影迷宫", "huanyingmigong", "maze")]),
    ("扬州", [("扬州城", "yangzhoucheng", "canal_city"), ("运河码头", "yunhematou", "wharf"),
              ("瘦西湖", "shouxihu", "slender_lake"), ("江都行宫", "jiangduxinggong", "palace_garden"),
              ("悬廊", "xuanlang", "cliff_walk"), ("迷楼", "milou", "maze_tower")]),
    ("敦煌西域", [("敦煌城", "dunhuangcheng", "oasis_town"), ("莫高窟", "mogaoku", "cave_cliff"),
                  ("鸣沙山", "mingshashan", "dunes"), ("月牙泉", "yueyaquan", "crescent_spring"),
                  ("玉门关", "yumenguan", "desert_fort"), ("阳关古道", "yangguangudao", "desert_road"),
                  ("楼兰遗址", "loulanyizhi", "sand_ruins"), ("高昌故城", "gaochanggucheng", "old_city")]),
    ("瓦岗", [("瓦岗郊野", "wagangjiaoye", "countryside"), ("瓦岗主营", "wagangzhuying", "war_camp")]),
    ("铁勒大草原", [("铁勒王庭", "tielewangting", "royal_court"), ("草原牧场", "caoyuanmuchang", "pasture"),
                    ("狼山", "langshan", "wolf_hills"), ("白道川", "baidaochuan", "plain_river"),
                    ("阴山北麓", "yinshanbeilu", "foothills"), ("可汗大帐", "kehandazhang", "khan_tent"),
                    ("黑水河畔", "heishuihepan", "black_river"), ("突厥边营", "tujuebianying", "steppe_camp")]),
    ("雁门关塞", [("雁门关", "yanmenguan", "pass"), ("关外营地", "guanwaiyingdi", "camp_outside"),
                  ("长城烽燧", "changchengfengsui", "great_wall"), ("马邑", "mayi", "village"),
                  ("禁地", "jindi", "forbidden"), ("句注山", "gouzhushan", "snow_peaks"),
                  ("塞北道", "saibeidao", "north_road"), ("雁门要塞", "yanmenyaosai", "hill_fort")]),
]

# Paper and land of each region.
GROUND = {
    "中原": (228, 214, 178), "圣域圣山": (222, 226, 212), "天界大魔国": (214, 206, 222),
    "幻境关卡": (216, 208, 228), "扬州": (218, 226, 196), "敦煌西域": (236, 214, 166),
    "瓦岗": (226, 212, 170), "铁勒大草原": (212, 222, 168), "雁门关塞": (220, 210, 186),
}

# Which section gaps get two empty lines, as many as the table's size needs.
DOUBLE_GAP_ORDER = (3, 6, 2, 8, 5, 1, 4, 7)

PROGRESSIVE = {"wagangjiaoye", "wagangzhuying"}

INK = (52, 40, 30)
WATER = (128, 170, 196)
WATER_INK = (58, 96, 132)
HILL = (164, 150, 112)
GREEN = (112, 146, 84)
SAND = (226, 190, 124)
STONE = (176, 168, 152)
ROOF = (128, 62, 44)
WOOD = (140, 96, 58)
SNOW = (246, 246, 240)
DARK = (70, 48, 84)
RED = (188, 36, 28)


# ---- the map table ----------------------------------------------------------

def table_lines(double_gaps):
    """The table's lines; double_gaps holds the indexes of the section gaps
    that get two empty lines instead of one."""
    lines = [""]
    for i, (region, places) in enumerate(REGIONS):
        if i > 0:
            lines += [""] * (2 if i in double_gaps else 1)
        lines.append(f"[{region}]")
        lines += [f"{name}={picture}" for name, picture, _ in places]
    return lines


def write_table():
    base = len(gbk_text(table_lines(set()), False))
    extra = TABLE_BYTES - base  # each doubled gap adds one CR LF
    assert extra % 2 == 0 and 0 <= extra // 2 < len(DOUBLE_GAP_ORDER), (base, extra)
    data = write_text("data/ini/MAP.ini", table_lines(set(DOUBLE_GAP_ORDER[: extra // 2])), False)
    assert len(data) == TABLE_BYTES


# ---- drawing pieces -----------------------------------------------------------

# Drawings keep this far from the picture's edge: clear of the frame's two lines (0..3).
INSIDE = 7


class Map(Pen):
    """One thumbnail being drawn."""

    def __init__(self, region, name):
        rng = seeded("map", name)
        self.ground = GROUND[region]
        super().__init__(paper(SIZE, self.ground, rng, grain=14, blotches=30), rng, INK, 1, 0.7)
        self.route = []

    def fill_wash(self, points, colour, alpha=90, blur=2.0):
        """A soft watercolour wash under the ink."""
        mask = Image.new("L", SIZE, 0)
        ImageDraw.Draw(mask).polygon(points, fill=alpha)
        self.wash(mask, colour, blur)


def hatch(m, x0, y0, x1, y1, colour, gap=4, slope=3):
    for x in range(int(x0), int(x1), gap):
        m.line([(x, y0), (x - slope, y1)], colour, 1, 0.4)


def peak(m, x, base, w, h, fill=HILL, snow=False):
    top = (x + m.r(-2, 2), base - h)
    m.poly([(x - w / 2, base), top, (x + w / 2, base)], fill)
    for i in range(3):  # shadow strokes on the right flank
        t = 0.3 + 0.2 * i
        m.line([(top[0] + w * 0.12 * t, top[1] + h * t), (top[0] + w * 0.3 * t, base - 1)], shade(fill, -50))
    if snow:
        cap = [(top[0] - w * 0.16, top[1] + h * 0.32), top, (top[0] + w * 0.16, top[1] + h * 0.32),
               (top[0] + w * 0.05, top[1] + h * 0.26), (top[0] - w * 0.04, top[1] + h * 0.36)]
        m.poly(cap, SNOW)


def range_of_peaks(m, x0, x1, base, count, hmin, hmax, fill=HILL, snow=False):
    xs = [x0 + (x1 - x0) * (i + 0.5) / count + m.r(-4, 4) for i in range(count)]
    for x in sorted(xs, key=lambda v: m.rng.random()):
        h = m.r(hmin, hmax)
        peak(m, x, base + m.r(-3, 3), h * 1.3, h, fill, snow)


def tree(m, x, y, kind="round", size=1.0):
    s = size
    if kind == "pine":
        m.line([(x, y), (x, y - 3 * s)], WOOD)
        for i in range(3):
            w = (5 - i) * s
            m.poly([(x - w, y - 2 * s - i * 3 * s), (x, y - 8 * s - i * 3 * s), (x + w, y - 2 * s - i * 3 * s)],
                   shade(GREEN, -20 + 6 * i))
    elif kind == "willow":
        m.line([(x, y), (x + m.r(-1, 1), y - 9 * s)], WOOD, 1)
        for i in range(6):
            a = -2.6 + i * 0.4
            ex, ey = x + math.cos(a) * 6 * s, y - 9 * s + math.sin(a) * 3 * s
            m.line([(x, y - 9 * s), (ex, ey), (ex + math.cos(a) * s, ey + 7 * s)], (96, 150, 70), 1, 0.3)
    elif kind == "palm":
        m.line([(x, y), (x + 2 * s, y - 6 * s), (x + 3 * s, y - 12 * s)], WOOD, 2, 0.3)
        cx, cy = x + 3 * s, y - 12 * s
        for a in (-2.8, -2.1, -1.3, -0.6, 0.1):
            m.line([(cx, cy), (cx + math.cos(a) * 7 * s, cy + math.sin(a) * 4 * s + 3)], (80, 130, 60), 2, 0.3)
    elif kind == "dead":
        m.line([(x, y), (x, y - 10 * s)], (70, 56, 50), 2, 0.5)
        m.line([(x, y - 6 * s), (x - 5 * s, y - 10 * s)], (70, 56, 50), 1, 0.5)
        m.line([(x, y - 8 * s), (x + 4 * s, y - 13 * s)], (70, 56, 50), 1, 0.5)
    else:
        m.line([(x, y), (x, y - 4 * s)], WOOD)
        m.oval(x, y - 7 * s, 4.5 * s, 4 * s, shade(GREEN, int(m.r(-18, 12))), shade(GREEN, -70), bumps=0.2)


def trees(m, count, box, kind="round", size=1.0):
    x0, y0, x1, y1 = box
    spots = sorted(((m.r(x0, x1), m.r(y0, y1)) for _ in range(count)), key=lambda p: p[1])
    for x, y in spots:
        tree(m, x, y, kind, size * m.r(0.8, 1.15))


def tufts(m, count, box, colour=GREEN):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = m.r(x0, x1), m.r(y0, y1)
        for dx in (-2, 0, 2):
            m.line([(x + dx * 0.5, y), (x + dx, y - 3)], shade(colour, -30), 1, 0.2)


def water_body(m, cx, cy, rx, ry, colour=WATER, bumps=0.14):
    m.oval(cx, cy, rx, ry, colour, WATER_INK, bumps=bumps)
    for _ in range(int(rx * ry / 60) + 2):  # ripples
        x, y = cx + m.r(-rx * 0.6, rx * 0.6), cy + m.r(-ry * 0.5, ry * 0.5)
        m.line([(x - 3, y), (x, y - 1), (x + 3, y)], shade(colour, 40), 1, 0.2)


def river(m, points, width=7, colour=WATER):
    m.d.line(points, fill=WATER_INK, width=width + 2, joint="curve")
    m.d.line(points, fill=colour, width=width, joint="curve")
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        m.line([(mx - 2, my), (mx + 2, my - 1)], shade(colour, 45), 1, 0.2)


def wavy(m, x0, y0, x1, y1, amplitude, steps=7):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append((x0 + (x1 - x0) * t + math.sin(t * 5 + m.r(0, 1)) * amplitude * (1 - abs(y1 - y0) / (H * 2)),
                    y0 + (y1 - y0) * t + math.cos(t * 4) * amplitude * abs(x1 - x0) / W))
    return pts


def roof(m, cx, y, w, colour=ROOF, tiers=1):
    for i in range(tiers):
        ww, yy = w - i * w * 0.28, y - i * 6
        m.poly([(cx - ww / 2 - 3, yy + 1), (cx - ww / 2 + 2, yy - 3), (cx + ww / 2 - 2, yy - 3),
                (cx + ww / 2 + 3, yy + 1), (cx + ww / 2, yy - 1), (cx - ww / 2, yy - 1)], colour)
        if i + 1 < tiers:
            m.d.rectangle([cx - ww * 0.3, yy - 6, cx + ww * 0.3, yy - 3], fill=(200, 180, 150), outline=INK)


def hall(m, cx, base, w, colour=ROOF, wall=(214, 190, 150), tiers=2, steps=True):
    h = w * 0.32
    if steps:
        m.poly([(cx - w / 2 - 4, base), (cx - w / 2 - 1, base - 4), (cx + w / 2 + 1, base - 4), (cx + w / 2 + 4, base)],
               STONE)
        for i in range(3):
            m.line([(cx - 4, base - i * 1.3), (cx + 4, base - i * 1.3)], INK, 1, 0.1)
    top = base - 4 - h
    m.d.rectangle([cx - w / 2 + 2, top, cx + w / 2 - 2, base - 4], fill=wall, outline=INK)
    for i in range(1, 5):
        x = cx - w / 2 + 2 + (w - 4) * i / 5
        m.line([(x, top + 1), (x, base - 5)], (150, 40, 30), 1, 0.1)
    m.d.rectangle([cx - 2.5, top + h * 0.4, cx + 2.5, base - 4], fill=(90, 40, 30))
    roof(m, cx, top, w + 6, colour, tiers)


def house(m, x, y, w=9, colour=(150, 90, 60)):
    m.d.rectangle([x - w / 2, y - 5, x + w / 2, y], fill=(220, 204, 170), outline=INK)
    m.poly([(x - w / 2 - 2, y - 5), (x, y - 10), (x + w / 2 + 2, y - 5)], colour)
    m.d.rectangle([x - 1, y - 3, x + 1, y], fill=INK)


def houses(m, count, box, colour=(150, 90, 60)):
    x0, y0, x1, y1 = box
    spots = sorted(((m.r(x0, x1), m.r(y0, y1)) for _ in range(count)), key=lambda p: p[1])
    for x, y in spots:
        house(m, x, y, m.r(7, 10), colour)


def crenel(m, a, b, colour=STONE, thick=5):
    """A wall with battlements from a to b."""
    (x0, y0), (x1, y1) = a, b
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = (y1 - y0) / length, -(x1 - x0) / length  # outward normal (up for a left-to-right wall)
    m.poly([(x0, y0), (x1, y1), (x1 + nx * thick, y1 + ny * thick), (x0 + nx * thick, y0 + ny * thick)], colour)
    for i in range(int(length // 4)):
        t = (i + 0.5) * 4 / length
        px, py = x0 + (x1 - x0) * t + nx * thick, y0 + (y1 - y0) * t + ny * thick
        if i % 2 == 0:
            m.d.rectangle([px - 1, py - 2, px + 1, py], fill=colour, outline=INK)


def gate_tower(m, cx, base, w=18, colour=STONE):
    m.d.rectangle([cx - w / 2, base - 10, cx + w / 2, base], fill=colour, outline=INK)
    m.d.chord([cx - 3.5, base - 8, cx + 3.5, base + 4], 180, 360, fill=(60, 44, 34))
    m.d.rectangle([cx - 3.5, base - 2, cx + 3.5, base], fill=(60, 44, 34))
    m.d.rectangle([cx - w * 0.35, base - 15, cx + w * 0.35, base - 10], fill=(214, 190, 150), outline=INK)
    roof(m, cx, base - 15, w, ROOF, 1)


def walled_town(m, box, colour=STONE, inner=6, houses_colour=(150, 90, 60)):
    x0, y0, x1, y1 = box
    # the walls and their battlements stand 6 px outside the box, clear of the frame
    assert INSIDE <= x0 - 6 and x1 + 6 <= W - 1 - INSIDE and y0 - 6 >= INSIDE, box
    m.fill_wash([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], shade(m.ground, -18), 120, 1)
    houses(m, inner, (x0 + 6, y0 + 12, x1 - 6, y1 - 6), houses_colour)
    crenel(m, (x0, y0), (x1, y0), colour)
    crenel(m, (x1, y0), (x1, y1), colour)
    crenel(m, (x0, y1), (x0, y0), colour)
    cx = (x0 + x1) / 2
    crenel(m, (x1, y1), (cx + 8, y1), colour)
    crenel(m, (cx - 8, y1), (x0, y1), colour)
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        m.d.rectangle([x - 3, y - 3, x + 3, y + 3], fill=colour, outline=INK)
    gate_tower(m, cx, y1 + 2, 16, colour)
    return cx, y1 + 2


def tent(m, x, y, w=10, colour=(214, 200, 170), flag=None):
    m.poly([(x - w / 2, y), (x, y - w * 0.8), (x + w / 2, y)], colour)
    m.line([(x, y - w * 0.8), (x, y)], INK, 1, 0.1)
    if flag:
        m.line([(x, y - w * 0.8), (x, y - w * 0.8 - 7)], INK)
        m.poly([(x, y - w * 0.8 - 7), (x + 5, y - w * 0.8 - 5.5), (x, y - w * 0.8 - 4)], flag)


def yurt(m, x, y, w=12, colour=(236, 228, 206), band=(150, 60, 50)):
    m.d.rectangle([x - w / 2, y - w * 0.35, x + w / 2, y], fill=colour, outline=INK)
    m.d.chord([x - w / 2 - 1, y - w * 0.8, x + w / 2 + 1, y - w * 0.1], 180, 360, fill=colour, outline=INK)
    m.line([(x - w / 2, y - w * 0.3), (x + w / 2, y - w * 0.3)], band, 1, 0.1)
    m.d.rectangle([x - 1.5, y - 4, x + 1.5, y], fill=band)


def palisade(m, points):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = int(math.hypot(x1 - x0, y1 - y0) / 3)
        for i in range(n + 1):
            x, y = x0 + (x1 - x0) * i / max(1, n), y0 + (y1 - y0) * i / max(1, n)
            m.line([(x, y), (x, y - 5)], WOOD, 1, 0.2)
        m.line([(x0, y0 - 3), (x1, y1 - 3)], shade(WOOD, -30), 1, 0.3)


def cloud(m, x, y, s=1.0, colour=(250, 248, 244)):
    for dx, dy, r in ((-6, 0, 4), (0, -3, 5), (6, 0, 4), (0, 1, 4)):
        m.d.ellipse([x + dx * s - r * s, y + dy * s - r * s, x + dx * s + r * s, y + dy * s + r * s], fill=colour)
    m.d.arc([x - 10 * s, y - 8 * s, x + 10 * s, y + 5 * s], 190, 350, fill=(150, 150, 170))
    m.d.arc([x - 2 * s, y - 4 * s, x + 3 * s, y + 1 * s], 0, 300, fill=(150, 150, 170))  # the curl


def clouds(m, count, box, s=1.0, colour=(250, 248, 244)):
    x0, y0, x1, y1 = box
    for _ in range(count):
        cloud(m, m.r(x0, x1), m.r(y0, y1), s * m.r(0.8, 1.2), colour)


def cloud_floor(m, y, colour=(244, 242, 250)):
    m.fill_wash([(0, y), (W, y - 4), (W, H), (0, H)], colour, 200, 3)
    for i in range(8):
        cloud(m, 8 + i * 16 + m.r(-3, 3), y + m.r(-2, 3), 1.1, colour)


def paifang(m, cx, base, w=34, colour=(176, 50, 40)):
    for x in (cx - w / 2, cx - w / 6, cx + w / 6, cx + w / 2):
        m.d.rectangle([x - 1.5, base - 20, x + 1.5, base], fill=colour, outline=INK)
    m.d.rectangle([cx - w / 2 - 3, base - 19, cx + w / 2 + 3, base - 16], fill=colour, outline=INK)
    roof(m, cx, base - 20, w + 6, (60, 90, 120), 1)
    roof(m, cx, base - 26, w * 0.45, (60, 90, 120), 1)


def pagoda(m, cx, base, w, storeys, colour=(196, 178, 150), roof_colour=ROOF):
    y = base
    for i in range(storeys):
        ww = w * (1 - i * 0.08)
        m.d.rectangle([cx - ww / 2 + 2, y - 7, cx + ww / 2 - 2, y], fill=colour, outline=INK)
        m.d.rectangle([cx - 1, y - 5, cx + 1, y - 1], fill=INK)
        roof(m, cx, y - 7, ww + 4, roof_colour, 1)
        y -= 10
    m.line([(cx, y + 3), (cx, y - 4)], INK, 1, 0.1)
    return y


def beacon(m, x, base, smoke=True):
    m.poly([(x - 5, base), (x - 4, base - 13), (x + 4, base - 13), (x + 5, base)], STONE)
    for i in range(3):
        m.d.rectangle([x - 4 + i * 3, base - 15, x - 3 + i * 3, base - 13], fill=STONE, outline=INK)
    if smoke:
        pts = [(x + math.sin(i * 0.9) * 2 + i * 0.6, base - 16 - i * 3) for i in range(6)]
        m.d.line(pts, fill=(120, 116, 112), width=3, joint="curve")


def road(m, points, colour=(156, 112, 70)):
    m.d.line(points, fill=shade(colour, 50), width=5, joint="curve")
    m.line(points, colour, 1, 0.4)


def set_route(m, points):
    m.route = points


def draw_route(m):
    """The guide's dotted route through the place, its supply points and the way in."""
    if len(m.route) < 2:
        return
    pts = []
    for (x0, y0), (x1, y1) in zip(m.route, m.route[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / 5))
        pts += [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n) for i in range(n)]
    for i, (x, y) in enumerate(pts):
        if i % 2 == 0:
            m.d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=RED)
    for x, y in m.route[1:-1][:2]:  # supply points
        m.d.rectangle([x - 3, y - 3, x + 3, y + 3], fill=(246, 236, 210), outline=RED)
        m.d.line([(x - 2, y), (x + 2, y)], fill=RED)
        m.d.line([(x, y - 2), (x, y + 2)], fill=RED)
    x, y = m.route[-1]
    m.d.line([(x - 3, y - 3), (x + 3, y + 3)], fill=RED, width=2)
    m.d.line([(x - 3, y + 3), (x + 3, y - 3)], fill=RED, width=2)


def cliff(m, box, colour=(196, 160, 112), strata=5):
    x0, y0, x1, y1 = box
    top = [(x0 + (x1 - x0) * i / 8, y0 + m.r(-3, 3)) for i in range(9)]
    m.poly([(x0, y1)] + top + [(x1, y1)], colour)
    for i in range(1, strata):
        y = y0 + (y1 - y0) * i / strata
        m.line([(x0 + 2, y), (x1 - 2, y + m.r(-2, 2))], shade(colour, -40), 1, 0.8)


def chasm(m, cx, cy, rx, ry, glow=(150, 60, 170)):
    m.fill_wash([(cx - rx * 1.4, cy), (cx, cy - ry * 1.5), (cx + rx * 1.4, cy), (cx, cy + ry * 1.5)], glow, 140, 5)
    pts = []
    for i in range(18):
        a = math.tau * i / 18
        r = 1 + (0.25 if i % 2 else -0.1) * m.r(0.5, 1)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    m.poly(pts, (30, 18, 40))
    m.oval(cx, cy, rx * 0.45, ry * 0.4, (12, 6, 18), (12, 6, 18))


def spikes(m, count, box, colour=(80, 60, 70)):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = m.r(x0, x1), m.r(y0, y1)
        m.poly([(x - 2, y), (x, y - m.r(5, 9)), (x + 2, y)], colour)


def ruin_wall(m, x, base, w, h, colour=STONE):
    top = [(x + w * i / 6, base - h * m.r(0.3, 1.0)) for i in range(7)]
    m.poly([(x, base)] + top + [(x + w, base)], colour)
    for i in range(1, 3):
        m.line([(x + 1, base - h * i / 3.5), (x + w - 1, base - h * i / 3.5)], shade(colour, -40), 1, 0.5)


def rubble(m, count, box, colour=STONE):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = m.r(x0, x1), m.r(y0, y1)
        m.oval(x, y, m.r(1.2, 2.5), m.r(1, 2), shade(colour, int(m.r(-20, 10))), INK, bumps=0.3)


def dunes(m, top, count, colour=SAND):
    """Rounded dunes, each with its lit and its shaded side parted by the crest."""
    for i in range(count):
        y = top + (H - top) * i / count + m.r(-3, 3) + 10
        x, w, h = m.r(-30, W - 40), m.r(60, 100), m.r(9, 16)
        crest = m.r(0.45, 0.65)
        curve = [(x + w * t / 16, y - h * math.sin(math.pi * (t / 16) ** (math.log(0.5) / math.log(crest))) ** 1.4)
                 for t in range(17)]
        m.poly([(x, y + 4)] + curve + [(x + w, y + 4)], shade(colour, int(m.r(-8, 12))), shade(colour, -70))
        k = int(16 * crest)
        m.poly(curve[k:] + [(x + w, y + 4), (curve[k][0] + 3, y + 4)], shade(colour, -26), shade(colour, -70))
        for j in range(2):
            m.line([(x + w * 0.2 + j * 8, y - 1), (x + w * 0.2 + j * 8 + 8, y - 3)], shade(colour, -40), 1, 0.3)


def grave(m, x, y):
    m.d.chord([x - 5, y - 5, x + 5, y + 3], 180, 360, fill=(170, 158, 120), outline=INK)
    m.d.rectangle([x - 1, y - 9, x + 1, y - 3], fill=STONE, outline=INK)


def sheep(m, x, y):
    m.oval(x, y, 2.6, 1.8, (250, 248, 240), INK, bumps=0.3)
    m.d.ellipse([x + 2, y - 2, x + 4, y], fill=INK)


def wolf(m, x, y, s=1.0):
    body = [(x - 5 * s, y - 2 * s), (x + 3 * s, y - 3 * s), (x + 5 * s, y - 6 * s), (x + 6 * s, y - 4 * s),
            (x + 5 * s, y - 1 * s), (x + 3 * s, y), (x - 4 * s, y), (x - 7 * s, y - 4 * s)]
    m.poly(body, (110, 106, 104))
    for dx in (-4, -2, 2, 4):
        m.line([(x + dx * s, y), (x + dx * s, y + 3 * s)], INK, 1, 0.1)


def camel(m, x, y, s=1.0):
    c = (196, 150, 96)
    m.oval(x, y - 6 * s, 6 * s, 3.2 * s, c, bumps=0.05)
    m.oval(x - 1.5 * s, y - 9 * s, 2.2 * s, 2 * s, c, bumps=0.05)  # the hump
    m.line([(x + 5 * s, y - 7 * s), (x + 8 * s, y - 12 * s), (x + 10 * s, y - 12 * s)], c, 2, 0.1)
    for dx in (-4, -2, 3, 5):
        m.line([(x + dx * s, y - 4 * s), (x + dx * s, y)], INK, 1, 0.1)


def cart(m, x, y):
    m.d.rectangle([x - 6, y - 6, x + 6, y - 2], fill=shade(WOOD, 20), outline=INK)
    m.poly([(x - 6, y - 6), (x - 2, y - 11), (x + 6, y - 11), (x + 6, y - 6)], (220, 210, 180))
    for dx in (-4, 4):
        m.d.ellipse([x + dx - 2.5, y - 3, x + dx + 2.5, y + 2], outline=INK, fill=WOOD)


def boat(m, x, y, sail=True):
    m.poly([(x - 6, y - 2), (x + 6, y - 2), (x + 4, y + 1), (x - 4, y + 1)], WOOD)
    if sail:
        m.line([(x, y - 2), (x, y - 11)], INK)
        m.poly([(x, y - 11), (x + 5, y - 4), (x, y - 4)], (240, 234, 214))


def pier(m, x0, y0, x1, y1):
    m.d.rectangle([x0, y0, x1, y1], fill=shade(WOOD, 30), outline=INK)
    for x in range(int(x0) + 1, int(x1), 3):
        m.line([(x, y0), (x, y1)], shade(WOOD, -20), 1, 0.1)


def lotus(m, x, y):
    m.oval(x, y, 3, 1.6, (90, 150, 90), (50, 100, 50), bumps=0.2)
    m.poly([(x - 1.5, y - 1), (x, y - 4), (x + 1.5, y - 1)], (236, 150, 170), (170, 70, 100))


def spiral(m, cx, cy, r, colour):
    pts = [(cx + math.cos(t * 0.5) * r * t / 18, cy + math.sin(t * 0.5) * r * t / 18 * 0.8) for t in range(0, 37)]
    m.d.line(pts, fill=colour, width=2, joint="curve")


def moon(m, x, y, r, colour=(250, 238, 180)):
    m.d.ellipse([x - r, y - r, x + r, y + r], fill=colour, outline=(170, 150, 90))
    m.d.ellipse([x - r + r * 0.8, y - r - 1, x + r + r * 0.8, y + r - 1], fill=m.img.getpixel((int(x + r * 1.9), int(y))))


# ---- scenes -----------------------------------------------------------------

def bare_hills(m):
    range_of_peaks(m, 0, W, 62, 4, 18, 30, (176, 150, 110))
    m.oval(60, 78, 10, 6, (70, 56, 44), INK)  # the mine
    m.d.rectangle([51, 72, 69, 75], fill=WOOD, outline=INK)
    rubble(m, 10, (35, 84, 90, 96))
    tufts(m, 10, (0, 90, W, H))
    road(m, [(100, H), (86, 104), (64, 86)])
    set_route(m, [(100, H - 4), (86, 104), (64, 86)])


def river_town(m):
    river(m, wavy(m, -5, 70, W + 5, 96, 6))
    cx, gate = walled_town(m, (28, 34, 96, 70))
    trees(m, 5, (4, 100, 40, 122))
    m.d.rectangle([cx - 4, 76, cx + 4, 90], fill=shade(WOOD, 30), outline=INK)  # the bridge
    set_route(m, [(cx, H - 2), (cx, 100), (cx, gate)])


def tomb_hills(m):
    range_of_peaks(m, 0, W, 56, 5, 16, 28, (150, 144, 104))
    for x, y in ((22, 80), (48, 74), (74, 84), (100, 76), (36, 100), (88, 104)):
        grave(m, x + m.r(-3, 3), y + m.r(-2, 2))
    trees(m, 6, (4, 64, W - 4, 120), "pine", 0.9)
    set_route(m, [(12, H - 3), (40, 110), (62, 96), (92, 88)])


def border(m):
    for i in range(4):
        y = 40 + i * 20
        m.fill_wash([(0, y), (W, y - 6), (W, y + 12), (0, y + 16)], shade(GREEN, 60 - i * 8), 60, 1)
        for k in range(6):
            m.line([(k * 22 + m.r(0, 6), y + 4), (k * 22 + 14, y + 2)], shade(GREEN, -20), 1, 0.3)
    road(m, [(0, 96), (40, 86), (80, 80), (W, 66)])
    m.line([(62, 30), (62, H)], (150, 40, 30), 1, 0.4)  # the border line
    m.d.rectangle([56, 72, 68, 84], fill=(214, 190, 150), outline=INK)
    roof(m, 62, 72, 16)
    m.line([(50, 80), (74, 80)], (150, 40, 30), 2, 0.2)  # the barrier
    trees(m, 4, (86, 90, 120, 120))
    set_route(m, [(4, 96), (40, 86), (62, 81), (110, 70)])


def outskirts(m):
    crenel(m, (40, 44), (W + 2, 40))
    houses(m, 4, (54, 26, 120, 38))
    river(m, wavy(m, -4, 90, 50, H + 4, 4), 6)
    for i in range(3):
        for k in range(3):
            x, y = 60 + k * 20, 62 + i * 18
            m.poly([(x, y), (x + 16, y - 2), (x + 18, y + 12), (x + 2, y + 14)], shade(GREEN, 40 - 12 * ((i + k) % 2)))
    trees(m, 6, (4, 50, 40, 84))
    road(m, [(56, H), (54, 70), (80, 48)])
    set_route(m, [(56, H - 3), (54, 90), (56, 66), (78, 48)])


def pass_(m):
    range_of_peaks(m, -10, 42, 82, 2, 34, 50, (150, 136, 100))
    range_of_peaks(m, 84, W + 10, 82, 2, 34, 50, (150, 136, 100))
    crenel(m, (24, 84), (101, 82), STONE, 7)
    gate_tower(m, 62, 88, 22)
    road(m, [(62, H), (62, 90), (62, 30)])
    tufts(m, 10, (0, 96, W, H))
    set_route(m, [(62, H - 3), (62, 104), (62, 90), (62, 40)])


def citadel(m):
    cx, gate = walled_town(m, (18, 40, 106, 100), (184, 172, 150), 4)
    pagoda(m, 62, 76, 20, 3)
    trees(m, 4, (0, 106, W, 124))
    set_route(m, [(cx, H - 2), (cx, 112), (cx, gate), (62, 80)])


def mountain_gate(m):
    range_of_peaks(m, 0, W, 70, 4, 26, 42, (144, 156, 130), True)
    m.poly([(50, 120), (56, 80), (68, 80), (74, 120)], (210, 204, 190))  # the stair
    for y in range(82, 120, 4):
        m.line([(55 - (y - 80) * 0.15, y), (69 + (y - 80) * 0.15, y)], INK, 1, 0.2)
    paifang(m, 62, 84, 36)
    trees(m, 6, (4, 90, 44, 124), "pine")
    trees(m, 6, (80, 90, 121, 124), "pine")
    set_route(m, [(62, H - 3), (62, 104), (62, 86)])


def temple(m):
    clouds(m, 3, (10, 28, 115, 40))
    m.poly([(14, 96), (22, 82), (102, 82), (110, 96)], (220, 214, 200))
    hall(m, 62, 82, 56, (200, 150, 40), (236, 226, 204), 2)
    for x in (24, 100):
        m.d.rectangle([x - 2, 66, x + 2, 82], fill=(236, 226, 204), outline=INK)
        m.oval(x, 64, 3, 2, (250, 200, 80), INK)
    trees(m, 5, (2, 100, W - 2, 124), "pine", 0.9)
    set_route(m, [(62, H - 3), (62, 100), (62, 84)])


def misty_forest(m):
    trees(m, 26, (0, 36, W, 124), "pine", 1.1)
    for y in (52, 78, 102):
        m.fill_wash([(0, y), (W, y - 6), (W, y + 6), (0, y + 10)], (250, 250, 252), 150, 4)
    spiral(m, 82, 60, 10, (120, 190, 160))
    set_route(m, [(20, H - 3), (30, 100), (56, 80), (82, 62)])


def sky_stairs(m):
    range_of_peaks(m, -10, W + 10, 120, 3, 50, 70, (140, 150, 136), True)
    pts = [(30 + i * 4.5, 120 - i * 6) for i in range(15)]
    for x, y in pts:
        m.d.rectangle([x - 5, y - 2, x + 5, y + 1], fill=(226, 220, 206), outline=INK)
    clouds(m, 4, (4, 30, W - 4, 60), 1.2)
    set_route(m, [pts[0], pts[5], pts[10], pts[-1]])


def ice_gorge(m):
    cliff(m, (-2, 30, 46, H + 2), (170, 196, 210))
    cliff(m, (80, 30, W + 2, H + 2), (170, 196, 210))
    m.fill_wash([(46, 30), (80, 30), (80, H), (46, H)], (226, 242, 250), 200, 1)
    for x in range(6, 44, 7):
        m.poly([(x, 30), (x + 2, 40 + m.r(0, 8)), (x + 4, 30)], (236, 248, 252), WATER_INK)
    for x in range(84, 122, 7):
        m.poly([(x, 30), (x + 2, 40 + m.r(0, 8)), (x + 4, 30)], (236, 248, 252), WATER_INK)
    for _ in range(5):
        x, y = m.r(50, 76), m.r(40, 120)
        m.line([(x - 3, y), (x + 3, y - 2)], (130, 170, 200), 1, 0.3)
    set_route(m, [(62, H - 3), (58, 96), (66, 66), (62, 36)])


def holy_spring(m):
    water_body(m, 62, 80, 30, 18, (150, 200, 220))
    rubble(m, 14, (24, 92, 100, 102), (170, 170, 176))
    for i in range(5):  # the spring's sparkle
        a = math.tau * i / 5
        m.line([(62, 78), (62 + math.cos(a) * 7, 78 + math.sin(a) * 5)], (250, 250, 255), 1, 0.1)
    trees(m, 6, (2, 34, 40, 70), "round")
    trees(m, 6, (86, 34, 122, 70), "round")
    set_route(m, [(16, H - 3), (30, 108), (54, 100)])


def heaven_gate(m):
    cloud_floor(m, 96)
    paifang(m, 62, 98, 56, (200, 60, 40))
    clouds(m, 4, (6, 34, 119, 56), 1.0)
    set_route(m, [(62, H - 3), (62, 112), (62, 98)])


def sky_ruins(m):
    cloud_floor(m, 88)
    m.poly([(20, 92), (28, 80), (100, 80), (108, 92)], (200, 194, 206))
    ruin_wall(m, 28, 80, 18, 24, (200, 194, 206))
    for x in (52, 64, 76):
        m.d.rectangle([x - 2, 56 + m.r(0, 14), x + 2, 80], fill=(214, 208, 220), outline=INK)
    ruin_wall(m, 84, 80, 16, 18, (200, 194, 206))
    rubble(m, 8, (30, 82, 100, 90), (200, 194, 206))
    set_route(m, [(18, H - 3), (36, 106), (64, 86)])


def ruins_chasm(m):
    m.fill_wash([(0, 30), (W, 30), (W, H), (0, H)], (196, 186, 210), 90, 1)
    chasm(m, 62, 90, 30, 16)
    ruin_wall(m, 10, 62, 20, 20, (184, 176, 196))
    ruin_wall(m, 90, 58, 24, 18, (184, 176, 196))
    rubble(m, 14, (8, 64, 117, 74), (184, 176, 196))
    set_route(m, [(10, H - 3), (24, 110), (28, 70), (96, 62)])


def dead_march(m):
    m.fill_wash([(0, 30), (W, 40), (W, H), (0, H)], (150, 120, 130), 90, 2)
    trees(m, 7, (4, 40, W - 4, 118), "dead", 1.1)
    spikes(m, 14, (0, 60, W, 70), (90, 60, 70))
    palisade(m, [(0, 64), (40, 62), (84, 66), (W, 62)])
    road(m, [(30, H), (50, 96), (72, 70), (90, 34)], (130, 96, 80))
    set_route(m, [(30, H - 3), (50, 96), (72, 70), (88, 40)])


def cloud_hall(m):
    cloud_floor(m, 96)
    hall(m, 62, 96, 60, (220, 170, 50), (240, 232, 214), 3)
    clouds(m, 3, (4, 30, 121, 46))
    set_route(m, [(62, H - 3), (62, 112), (62, 98)])


def jade_pool(m):
    cloud_floor(m, 104)
    water_body(m, 62, 76, 40, 20, (140, 206, 196))
    for _ in range(7):
        lotus(m, m.r(32, 92), m.r(66, 88))
    m.d.rectangle([80, 50, 94, 58], fill=(236, 226, 204), outline=INK)
    roof(m, 87, 50, 18, (60, 110, 110))
    set_route(m, [(20, H - 3), (28, 102), (50, 96)])


def demon_palace(m):
    m.fill_wash([(0, 28), (W, 28), (W, H), (0, H)], (90, 60, 80), 110, 1)
    river(m, [(0, 110), (40, 104), (84, 112), (W, 104)], 6, (210, 90, 40))
    hall(m, 62, 88, 62, (60, 30, 50), (120, 90, 100), 3)
    spikes(m, 10, (4, 92, 121, 100), (60, 40, 50))
    for x in (18, 106):
        m.d.rectangle([x - 3, 56, x + 3, 88], fill=(100, 70, 80), outline=INK)
        m.oval(x, 53, 3, 3, (240, 120, 40), (140, 40, 20))
    set_route(m, [(62, H - 3), (62, 104), (62, 90)])


def abyss(m):
    m.fill_wash([(0, 28), (W, 28), (W, H), (0, H)], (120, 100, 130), 110, 1)
    chasm(m, 62, 82, 44, 30, (160, 60, 190))
    spiral(m, 62, 82, 14, (170, 90, 200))
    rubble(m, 16, (0, 34, W, 46), (140, 130, 140))
    set_route(m, [(10, 36), (30, 50), (46, 64), (56, 76)])


def portal(m):
    range_of_peaks(m, 0, W, 70, 3, 20, 30, (170, 160, 190))
    for r, c in ((22, (200, 180, 240)), (16, (170, 140, 230)), (10, (140, 110, 220))):
        m.oval(62, 84, r, r * 0.8, c, (90, 60, 150), bumps=0.05)
    spiral(m, 62, 84, 12, (250, 240, 255))
    for x in (34, 90):
        m.d.rectangle([x - 3, 66, x + 3, 104], fill=(190, 180, 200), outline=INK)
        m.oval(x, 63, 4, 3, (220, 200, 250), INK)
    set_route(m, [(62, H - 3), (62, 112), (62, 96)])


def moon_water(m):
    water_body(m, 62, 92, 60, 26, (120, 150, 196), 0.05)
    moon(m, 88, 46, 10)
    m.d.ellipse([80, 86, 96, 92], fill=(236, 228, 190))  # the moon's reflection
    for x in (10, 22, 104, 116):
        tree(m, x, 70, "round", 0.9)
    for _ in range(6):
        x, y = m.r(8, 116), m.r(60, 70)
        m.d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(240, 170, 200), outline=(170, 80, 120))
    set_route(m, [(6, 70), (40, 66), (62, 74)])


def nightmare_corridor(m):
    m.fill_wash([(0, 28), (W, 28), (W, H), (0, H)], (110, 90, 130), 120, 1)
    pts = [(8, 116), (40, 104), (24, 84), (70, 72), (46, 52), (100, 40)]
    m.d.line(pts, fill=(190, 170, 200), width=12, joint="curve")
    m.line(pts, INK, 1, 0.3)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for t in (0.25, 0.75):
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            m.d.rectangle([x - 1, y - 8, x + 1, y], fill=(120, 40, 50))
    for _ in range(5):
        x, y = m.r(10, 115), m.r(34, 120)
        m.d.ellipse([x - 2, y - 1, x, y + 1], fill=(240, 220, 90))
        m.d.ellipse([x + 2, y - 1, x + 4, y + 1], fill=(240, 220, 90))
    set_route(m, pts[:1] + pts[2:])


def endless_tower(m):
    clouds(m, 3, (6, 30, 119, 60), 1.1, (230, 226, 240))
    pagoda(m, 62, 122, 34, 9, (200, 190, 214), (90, 70, 130))
    rubble(m, 8, (20, 118, 104, 124))
    set_route(m, [(14, H - 3), (34, 120), (58, 120)])


def maze(m):
    m.fill_wash([(8, 32), (117, 32), (117, 120), (8, 120)], (200, 190, 224), 120, 1)
    cells = 7
    step = 108 / cells
    for i in range(cells + 1):
        for j in range(cells):
            if m.rng.random() < 0.55 or i in (0, cells):
                x = 9 + i * step
                m.line([(x, 33 + j * 12.4), (x, 33 + (j + 1) * 12.4)], (80, 60, 110), 2, 0.3)
            if m.rng.random() < 0.5 or i in (0, cells):
                y = 33 + i * 12.4
                m.line([(9 + j * step, y), (9 + (j + 1) * step, y)], (80, 60, 110), 2, 0.3)
    set_route(m, [(16, 120), (40, 96), (74, 80), (100, 46)])


def canal_city(m):
    river(m, [(-4, 110), (40, 106), (80, 112), (W + 4, 106)], 8)
    cx, gate = walled_town(m, (14, 36, 110, 94), STONE, 7, (90, 90, 100))
    boat(m, 30, 110, False)
    boat(m, 94, 110)
    set_route(m, [(cx + 20, H - 2), (cx, 104), (cx, gate), (62, 60)])


def wharf(m):
    m.fill_wash([(0, 86), (W, 80), (W, H), (0, H)], WATER, 230, 1)
    m.line([(0, 86), (W, 80)], WATER_INK, 1, 0.6)
    for x in (18, 54, 90):
        pier(m, x, 84, x + 8, 112)
    boat(m, 38, 104)
    boat(m, 74, 112)
    boat(m, 110, 100, False)
    houses(m, 4, (10, 44, 115, 70), (90, 90, 100))
    for x in (28, 66, 100):  # crates on the quay
        m.d.rectangle([x, 74, x + 5, 79], fill=shade(WOOD, 20), outline=INK)
    set_route(m, [(4, 60), (30, 74), (58, 80), (58, 108)])


def slender_lake(m):
    pts = [(20, 34), (44, 50), (48, 70), (74, 84), (96, 110), (110, 126)]
    m.d.line(pts, fill=WATER_INK, width=24, joint="curve")
    m.d.line(pts, fill=WATER, width=22, joint="curve")
    for x, y in pts[1:-1]:
        m.line([(x - 3, y), (x + 3, y - 1)], shade(WATER, 45), 1, 0.2)
    m.d.rectangle([50, 68, 80, 74], fill=(226, 214, 190), outline=INK)  # the five-pavilion bridge
    for i, x in enumerate((52, 58, 65, 72, 78)):
        roof(m, x, 68 - (3 if i == 2 else 0), 7, (60, 110, 90))
    for x, y in ((14, 60), (22, 84), (34, 104), (70, 40), (86, 60), (104, 80)):
        tree(m, x, y, "willow", 1.0)
    m.d.rectangle([88, 36, 100, 44], fill=(236, 226, 204), outline=INK)
    roof(m, 94, 36, 16, (60, 110, 90))  # the white pagoda's pavilion
    set_route(m, [(6, H - 3), (30, 100), (50, 72), (94, 46)])


def palace_garden(m):
    m.d.rectangle([10, 40, 115, 118], fill=shade(m.ground, -10), outline=(150, 40, 30), width=2)
    hall(m, 62, 70, 52, ROOF, (226, 208, 176), 2)
    water_body(m, 36, 98, 18, 9)
    m.d.rectangle([70, 84, 104, 112], fill=(200, 210, 170), outline=INK)
    trees(m, 5, (72, 90, 104, 110), "round", 0.8)
    m.poly([(30, 100), (42, 96), (44, 100)], (236, 226, 204))
    set_route(m, [(62, H - 3), (62, 118), (62, 86), (62, 72)])


def cliff_walk(m):
    cliff(m, (60, 28, W + 2, H + 2), (170, 150, 130), 7)
    m.fill_wash([(0, 30), (60, 30), (60, H), (0, H)], (206, 220, 228), 200, 1)
    clouds(m, 3, (4, 60, 50, 120), 1.0)
    pts = [(64, 120), (58, 100), (64, 80), (56, 60), (64, 40)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        m.d.line([(x0, y0), (x1, y1)], fill=(214, 190, 150), width=6)
        for t in (0.2, 0.6):
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            m.line([(x - 3, y), (x - 3, y - 7)], (150, 40, 30), 1, 0.1)
            m.line([(x - 3, y - 7), (x + 3, y - 8)], ROOF, 2, 0.2)
    set_route(m, pts)


def maze_tower(m):
    pagoda(m, 62, 70, 40, 4, (226, 206, 170))
    m.d.rectangle([14, 76, 111, 120], fill=(200, 214, 170), outline=INK)
    for i in range(5):
        y = 80 + i * 8
        x = 18 + (i % 2) * 10
        m.line([(x, y), (x + 80, y)], shade(GREEN, -40), 2, 0.4)
    trees(m, 4, (2, 36, 36, 70), "willow")
    trees(m, 4, (88, 36, 124, 70), "willow")
    set_route(m, [(18, H - 3), (100, 116), (24, 100), (100, 84), (62, 72)])


def oasis_town(m):
    dunes(m, 34, 3)
    water_body(m, 40, 100, 16, 8, (110, 170, 190))
    trees(m, 5, (16, 88, 64, 104), "palm")
    cx, gate = walled_town(m, (58, 60, 108, 96), (214, 184, 130), 4, (196, 140, 90))
    set_route(m, [(8, H - 3), (30, 116), (cx, gate)])


def cave_cliff(m):
    cliff(m, (-2, 30, W + 2, 96), (206, 168, 116), 4)
    for row, y in enumerate((48, 66, 84)):
        for k in range(5):
            x = 14 + k * 24 + (row % 2) * 10 + m.r(-2, 2)
            m.d.chord([x - 4, y - 7, x + 4, y + 5], 180, 360, fill=(80, 56, 40), outline=INK)
            m.d.rectangle([x - 4, y - 1, x + 4, y + 4], fill=(80, 56, 40))
    pagoda(m, 98, 92, 22, 3, (226, 190, 140), (150, 60, 40))  # the nine-storey tower, in short
    trees(m, 6, (4, 100, 80, 120), "round", 0.8)
    set_route(m, [(10, H - 3), (40, 108), (66, 96), (94, 92)])


def dunes_scene(m):
    dunes(m, 30, 5, (232, 192, 120))
    m.d.line([(0, 38), (40, 30), (90, 42), (W, 34)], fill=(210, 170, 100), width=1)
    set_route(m, [(10, H - 3), (40, 100), (70, 80), (94, 52)])


def crescent_spring(m):
    dunes(m, 30, 3)
    m.d.chord([34, 66, 96, 108], 20, 200, fill=(110, 176, 190), outline=WATER_INK)
    m.d.chord([40, 62, 100, 96], 20, 200, fill=m.img.getpixel((60, 120)))
    tufts(m, 12, (30, 96, 100, 110), (90, 140, 70))
    m.d.rectangle([88, 60, 100, 68], fill=(226, 208, 176), outline=INK)
    roof(m, 94, 60, 18)
    set_route(m, [(10, H - 3), (36, 112), (66, 104), (92, 70)])


def desert_fort(m):
    dunes(m, 84, 2)
    x0, y0, x1, y1 = 32, 44, 92, 88
    m.poly([(x0, y1), (x0 + 2, y0), (x1 - 2, y0), (x1, y1)], (214, 184, 130))
    for x in range(x0 + 4, x1 - 4, 6):
        m.d.rectangle([x, y0 - 3, x + 3, y0], fill=(214, 184, 130), outline=INK)
    m.d.chord([56, 70, 68, 96], 180, 360, fill=(80, 56, 40), outline=INK)
    m.d.rectangle([56, 82, 68, 88], fill=(80, 56, 40))
    m.d.rectangle([58, 36, 66, 44], fill=(214, 184, 130), outline=INK)  # the gate's watch room
    m.line([(62, 36), (62, 26)], INK)
    m.poly([(62, 26), (72, 29), (62, 32)], RED)
    beacon(m, 110, 70)
    beacon(m, 14, 76)
    road(m, [(62, H), (62, 90)], (170, 130, 80))
    for k, x in enumerate((20, 30, 40)):  # a caravan on its way in
        camel(m, x, 112 - k * 3)
    set_route(m, [(62, H - 3), (62, 100), (62, 88)])


def desert_road(m):
    dunes(m, 40, 4, (230, 196, 132))
    road(m, [(0, 112), (40, 98), (70, 80), (110, 60), (W, 50)], (170, 130, 80))
    for x, y in ((28, 92), (84, 64)):
        beacon(m, x, y)
    trees(m, 2, (100, 80, 120, 96), "palm", 0.8)
    set_route(m, [(4, 110), (40, 98), (70, 80), (116, 56)])


def sand_ruins(m):
    dunes(m, 60, 3, (228, 196, 136))
    for x, base, w, h in ((12, 72, 26, 20), (50, 64, 30, 26), (90, 76, 24, 18)):
        ruin_wall(m, x, base, w, h, (200, 170, 120))
    pagoda(m, 64, 60, 14, 2, (200, 170, 120), (150, 110, 80))
    rubble(m, 14, (8, 80, 117, 100), (200, 170, 120))
    set_route(m, [(8, H - 3), (30, 100), (64, 70)])


def old_city(m):
    m.fill_wash([(6, 32), (119, 32), (119, 122), (6, 122)], (222, 192, 140), 120, 1)
    for x0, y0, x1, y1 in ((10, 36, 115, 118), (34, 56, 90, 98)):
        for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            m.line([a, (mx - 6 + m.r(0, 4), my + (0 if a[1] == b[1] else -6))], (150, 110, 70), 3, 0.8)
            m.line([(mx + 6, my + (0 if a[1] == b[1] else 6)), b], (150, 110, 70), 3, 0.8)
    ruin_wall(m, 52, 86, 20, 20, (210, 176, 126))
    pagoda(m, 30, 72, 12, 2, (210, 176, 126), (150, 110, 80))  # the stupa of the old temple
    for x, y in ((80, 52), (96, 70), (24, 96)):
        m.d.rectangle([x - 5, y - 5, x + 5, y + 2], fill=(200, 166, 116), outline=INK)  # roofless houses
    rubble(m, 16, (14, 40, 110, 112), (200, 166, 116))
    trees(m, 2, (96, 96, 112, 112), "palm", 0.8)
    set_route(m, [(62, H - 3), (62, 112), (62, 96), (62, 84)])


def countryside(m):
    river(m, wavy(m, 90, 28, 70, H + 4, 8), 7)
    for i in range(3):
        for k in range(2):
            x, y = 8 + k * 26, 74 + i * 16
            m.poly([(x, y), (x + 22, y - 2), (x + 24, y + 12), (x + 2, y + 14)], shade((200, 190, 110), 20 * ((i + k) % 2)))
    trees(m, 14, (6, 34, 66, 70), "round")
    houses(m, 2, (96, 90, 120, 110))
    road(m, [(0, 72), (40, 70), (74, 66), (W, 58)])
    set_route(m, [(4, 72), (40, 70), (76, 66), (110, 94)])


def war_camp(m):
    palisade(m, [(10, 118), (10, 44), (115, 44), (115, 118), (74, 118)])
    palisade(m, [(50, 118), (10, 118)])
    for row in range(2):
        for k in range(4):
            tent(m, 26 + k * 22, 68 + row * 22, 14, (220, 208, 176), RED if (row + k) % 2 == 0 else None)
    m.d.rectangle([52, 96, 72, 110], fill=(196, 170, 130), outline=INK)  # the commander's tent
    tent(m, 62, 96, 22, (200, 70, 50), (240, 220, 80))
    set_route(m, [(62, H - 3), (62, 116), (40, 98), (62, 98)])


def royal_court(m):
    tufts(m, 20, (0, 34, W, H))
    yurt(m, 62, 86, 34, (244, 236, 214), (180, 60, 40))
    for x, y in ((20, 64), (104, 64), (20, 108), (104, 108)):
        yurt(m, x, y, 16)
    for x in (42, 82):
        m.line([(x, 94), (x, 58)], INK)
        m.poly([(x, 58), (x + 10, 61), (x, 65)], (200, 160, 40))
    set_route(m, [(62, H - 3), (62, 112), (62, 88)])


def pasture(m):
    tufts(m, 30, (0, 34, W, H))
    palisade(m, [(16, 110), (16, 60), (110, 60), (110, 110), (16, 110)])
    for _ in range(9):
        sheep(m, m.r(24, 102), m.r(68, 104))
    yurt(m, 112, 48, 14)
    set_route(m, [(4, H - 3), (16, 114), (62, 114), (104, 52)])


def wolf_hills(m):
    range_of_peaks(m, -4, W + 4, 70, 4, 26, 40, (150, 146, 120))
    trees(m, 6, (4, 76, 121, 92), "pine", 0.9)
    for x, y in ((30, 110), (60, 104), (90, 112)):
        wolf(m, x, y, 1.1)
    set_route(m, [(8, H - 3), (40, 118), (74, 100), (70, 72)])


def plain_river(m):
    tufts(m, 26, (0, 34, W, H))
    pts = wavy(m, -4, 50, W + 4, 104, 10)
    river(m, pts, 10, (150, 196, 214))
    yurt(m, 24, 60, 12)
    yurt(m, 100, 112, 12)
    set_route(m, [(4, 80), (40, 86), (62, 76), (100, 70)])


def foothills(m):
    range_of_peaks(m, -10, W + 10, 66, 5, 26, 40, (130, 136, 120), True)
    m.fill_wash([(0, 66), (W, 64), (W, H), (0, H)], (186, 210, 140), 140, 2)
    tufts(m, 24, (0, 70, W, H))
    trees(m, 6, (6, 70, 121, 80), "pine", 0.8)
    yurt(m, 80, 100, 12)
    set_route(m, [(10, H - 3), (46, 104), (80, 102), (70, 72)])


def khan_tent(m):
    tufts(m, 16, (0, 34, W, H))
    m.d.ellipse([18, 60, 106, 112], outline=(150, 110, 60))
    yurt(m, 62, 98, 50, (246, 232, 190), (200, 150, 40))
    m.oval(62, 48, 5, 4, (220, 180, 60), INK)  # the golden finial
    for x in (20, 104):
        m.line([(x, 100), (x, 64)], INK)
        m.poly([(x, 64), (x + 8, 66), (x, 70)], RED)
    set_route(m, [(62, H - 3), (62, 116), (62, 100)])


def black_river(m):
    tufts(m, 20, (0, 34, W, H))
    pts = wavy(m, 30, 28, 90, H + 4, 12)
    river(m, pts, 14, (64, 74, 90))
    for _ in range(10):
        x, y = m.r(10, 115), m.r(40, 120)
        m.line([(x, y), (x + 1, y - 6)], (110, 120, 60), 1, 0.2)
    yurt(m, 20, 70, 12)
    yurt(m, 108, 92, 12)
    set_route(m, [(4, 100), (30, 94), (54, 80), (104, 90)])


def steppe_camp(m):
    tufts(m, 20, (0, 34, W, H))
    palisade(m, [(14, 104), (30, 50), (94, 44), (114, 100)])
    for k in range(4):
        tent(m, 32 + k * 18, 80 + (k % 2) * 10, 14, (200, 180, 140), (120, 60, 30) if k % 2 else None)
    yurt(m, 62, 62, 16, (220, 210, 190), (70, 70, 90))
    set_route(m, [(62, H - 3), (64, 104), (62, 66)])


def camp_outside(m):
    range_of_peaks(m, -4, W + 4, 52, 4, 16, 24, (156, 146, 116))
    crenel(m, (-2, 52), (W + 2, 50))
    gate_tower(m, 62, 54, 16)
    for x, y in ((22, 84), (50, 96), (80, 86), (104, 104), (30, 112)):
        tent(m, x, y, 14, (214, 200, 170), RED if x < 60 else None)
    m.oval(64, 110, 4, 3, (240, 140, 40), (160, 60, 20))  # the camp fire
    set_route(m, [(62, 56), (62, 76), (64, 106)])


def great_wall(m):
    range_of_peaks(m, -10, W + 10, 110, 4, 30, 46, (160, 152, 116))
    pts = [(0, 86), (24, 70), (46, 78), (70, 56), (96, 64), (W, 44)]
    for a, b in zip(pts, pts[1:]):
        crenel(m, a, b, STONE, 5)
    for x, y in pts[1:-1:2]:
        beacon(m, x, y - 2)
    set_route(m, [(10, H - 3), (24, 100), (46, 82), (70, 62)])


def village(m):
    crenel(m, (8, 42), (117, 40), (190, 176, 150), 4)
    houses(m, 10, (14, 54, 112, 110))
    m.d.rectangle([54, 80, 70, 96], fill=(200, 186, 160), outline=INK)  # the well yard
    m.d.ellipse([58, 84, 66, 92], fill=WATER, outline=INK)
    trees(m, 3, (6, 100, 40, 124))
    set_route(m, [(62, H - 3), (62, 112), (62, 96)])


def forbidden(m):
    m.fill_wash([(0, 28), (W, 28), (W, H), (0, H)], (120, 110, 110), 100, 1)
    palisade(m, [(14, 104), (14, 52), (110, 52), (110, 104), (80, 104)])
    palisade(m, [(44, 104), (14, 104)])
    chasm(m, 62, 78, 24, 14, (150, 40, 40))
    for x, y in ((18, 50), (106, 50), (40, 104)):
        m.d.ellipse([x - 3, y - 9, x + 3, y - 3], fill=(236, 232, 220), outline=INK)  # skulls on the stakes
        m.d.point([(x - 1, y - 6), (x + 1, y - 6)], fill=INK)
    trees(m, 4, (2, 108, 123, 124), "dead", 0.8)
    set_route(m, [(62, H - 3), (62, 110), (62, 94)])


def snow_peaks(m):
    range_of_peaks(m, -10, W + 10, 84, 4, 40, 56, (140, 140, 150), True)
    range_of_peaks(m, -4, W + 4, 112, 5, 18, 28, (156, 150, 132), True)
    trees(m, 8, (4, 112, 121, 124), "pine", 0.8)
    set_route(m, [(14, H - 3), (40, 112), (62, 90), (70, 60)])


def north_road(m):
    tufts(m, 24, (0, 34, W, H), (150, 160, 90))
    road(m, [(0, 120), (30, 100), (46, 76), (80, 60), (W, 34)], (160, 120, 80))
    range_of_peaks(m, -6, W + 6, 52, 5, 12, 20, (160, 150, 120))
    beacon(m, 22, 76)
    beacon(m, 100, 90)
    cart(m, 62, 70)
    tent(m, 100, 112, 12, (214, 200, 170), RED)  # the post house
    trees(m, 4, (4, 100, 40, 124), "dead", 0.8)
    set_route(m, [(4, 118), (30, 100), (46, 76), (80, 60), (116, 40)])


def hill_fort(m):
    range_of_peaks(m, -10, W + 10, 110, 3, 40, 56, (150, 140, 110))
    x0, y0, x1, y1 = 34, 50, 92, 76
    for a, b in (((x0, y1), (x0, y0)), ((x0, y0), (x1, y0)), ((x1, y0), (x1, y1))):
        crenel(m, a, b)
    crenel(m, (x1, y1), (x0, y1))
    gate_tower(m, 62, 78, 18)
    pagoda(m, 62, 64, 14, 2)
    road(m, [(62, H), (80, 104), (60, 92), (62, 80)])
    set_route(m, [(62, H - 3), (80, 104), (60, 92), (62, 80)])


SCENES = {
    "bare_hills": bare_hills, "river_town": river_town, "tomb_hills": tomb_hills, "border": border,
    "outskirts": outskirts, "pass": pass_, "citadel": citadel, "mountain_gate": mountain_gate,
    "temple": temple, "misty_forest": misty_forest, "sky_stairs": sky_stairs, "ice_gorge": ice_gorge,
    "holy_spring": holy_spring, "heaven_gate": heaven_gate, "sky_ruins": sky_ruins, "ruins_chasm": ruins_chasm,
    "dead_march": dead_march, "cloud_hall": cloud_hall, "jade_pool": jade_pool, "demon_palace": demon_palace,
    "abyss": abyss, "portal": portal, "moon_water": moon_water, "nightmare_corridor": nightmare_corridor,
    "endless_tower": endless_tower, "maze": maze, "canal_city": canal_city, "wharf": wharf,
    "slender_lake": slender_lake, "palace_garden": palace_garden, "cliff_walk": cliff_walk,
    "maze_tower": maze_tower, "oasis_town": oasis_town, "cave_cliff": cave_cliff, "dunes": dunes_scene,
    "crescent_spring": crescent_spring, "desert_fort": desert_fort, "desert_road": desert_road,
    "sand_ruins": sand_ruins, "old_city": old_city, "countryside": countryside, "war_camp": war_camp,
    "royal_court": royal_court, "pasture": pasture, "wolf_hills": wolf_hills, "plain_river": plain_river,
    "foothills": foothills, "khan_tent": khan_tent, "black_river": black_river, "steppe_camp": steppe_camp,
    "camp_outside": camp_outside, "great_wall": great_wall, "village": village, "forbidden": forbidden,
    "snow_peaks": snow_peaks, "north_road": north_road, "hill_fort": hill_fort,
}


def title_scroll(m, name):
    """The place's name on a small paper scroll across the top."""
    face = font(SONG, 13)
    tw = face.getlength(name)
    x0, x1 = (W - tw) / 2 - 9, (W + tw) / 2 + 9
    m.poly([(x0, 3), (x1, 3), (x1 - 2, 19), (x0 + 2, 19)], (246, 236, 206), (110, 70, 40))
    for x in (x0, x1):
        m.d.rectangle([x - 2, 2, x + 2, 20], fill=(150, 100, 60), outline=(90, 56, 30))
    m.d.text((W / 2, 11.5), name, font=face, fill=(40, 26, 18), anchor="mm")


def compass(m):
    cx, cy = W - 1 - INSIDE - 8, H - 1 - INSIDE - 8  # the needle's tips 8 px from the centre
    m.d.ellipse([cx - 6, cy - 6, cx + 6, cy + 6], outline=(90, 70, 50))
    m.d.polygon([(cx, cy - 8), (cx - 2.5, cy), (cx + 2.5, cy)], fill=RED)
    m.d.polygon([(cx, cy + 8), (cx - 2.5, cy), (cx + 2.5, cy)], fill=(90, 70, 50))


def thumbnail(region, name, scene):
    m = Map(region, name)
    SCENES[scene](m)
    draw_route(m)
    compass(m)
    title_scroll(m, name)
    m.d.rectangle([0, 0, W - 1, H - 1], outline=(96, 66, 40), width=2)
    m.d.rectangle([3, 3, W - 4, H - 4], outline=shade(m.ground, -60))
    return m.img


# ---- marker segments ahead of the image data --------------------------------

def exif_block(picture):
    exif = Image.Exif()
    exif[0x010E] = picture            # ImageDescription
    exif[0x0131] = "gen_map_content"  # Software
    return exif.tobytes()


def xmp_segment(picture):
    packet = ('<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>'
              '<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF '
              'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
              '<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">'
              f'<dc:title>{picture}</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>'
              '<?xpacket end="w"?>')
    return segment(0xE1, b"http://ns.adobe.com/xap/1.0/\0" + packet.encode("ascii"))


def ducky_segment():
    # Photoshop's "Save for Web" block: quality 60.
    return segment(0xEC, b"Ducky" + bytes([0, 1, 0, 4, 0, 0, 0, 60, 0, 0]))


def encode_thumbnail(img, picture, index):
    data = jpeg_bytes(img, JPEG_QUALITY, progressive=picture in PROGRESSIVE,
                      exif=exif_block(picture) if index % 4 == 1 else None)
    if index % 7 == 3:
        data = after_jfif(data, ducky_segment())
    if index % 9 == 5:
        data = after_jfif(data, xmp_segment(picture))
    return data


def write_thumbnails():
    index = 0
    for region, places in REGIONS:
        for name, picture, scene in places:
            write_bytes(f"data/jpg/{picture.upper()}.jpg", encode_thumbnail(thumbnail(region, name, scene), picture, index))
            index += 1


def generate(root):
    # the names that the other texts must use for these places are the map's own
    names = {name for _, places in REGIONS for name, _, _ in places}
    assert set(PLACE_VARIANTS.values()) <= names, set(PLACE_VARIANTS.values()) - names
    with writing_to(root):
        write_table()
        write_thumbnails()


if __name__ == "__main__":
    generate(SOURCE)
