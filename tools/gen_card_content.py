#!/usr/bin/python3
"""Writes the card window's content: the card table data/ini/CARD.ini and one
generated card face per card (plus DEFAULT) as data/jpg/<NAME>.jpg.

Run with /usr/bin/python3 (it has PIL). The output is committed."""
import random
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
SONG = "/usr/share/fonts/truetype/arphic/uming.ttc"
WIDTH, HEIGHT = 313, 411
TABLE_BYTES = 1406

# Single cards: (name, picture).
WHITE_CARDS = [
    ("僵尸", "jiangshi"), ("骷髅兵", "kuloubing"), ("野狼", "yelang"), ("毒蜘蛛", "duzhizhu"),
    ("山贼", "shanzei"), ("树妖", "shuyao"), ("石像鬼", "shixianggui"), ("吸血蝙蝠", "xixuebianfu"),
    ("狐妖", "huyao"), ("巨蟒", "jumang"), ("野猪", "yezhu"), ("稻草人", "daocaoren"),
    ("水鬼", "shuigui"), ("火蜥蜴", "huoxiyi"), ("冰原狼", "bingyuanlang"), ("铁甲虫", "tiejiachong"),
    ("食人花", "shirenhua"), ("黑熊怪", "heixiongguai"), ("蝎子精", "xiezijing"),
    ("蜈蚣精", "wugongjing"), ("蟾蜍精", "chanchujing"), ("幽灵", "youling"), ("沙虫", "shachong"),
    ("雪怪", "xueguai"), ("蛮牛", "manniu"), ("鬼火", "guihuo"), ("夜叉", "yecha"),
    ("牛头", "niutou"), ("马面", "mamian"), ("黑无常", "heiwuchang"), ("白无常", "baiwuchang"),
    ("花精", "huajing"), ("狼人", "langren"), ("四苦-生", "sikusheng"), ("四苦-老", "sikulao"),
    ("四苦-病", "sikubing"), ("四苦-死", "sikusi"), ("心魔使徒·贪", "xinmoshitutan"),
    ("心魔使徒·嗔", "xinmoshituchen"), ("心魔使徒·痴", "xinmoshituchi"),
]

# Sets: (name, picture, members, bonus lines).
WHITE_SETS = [
    ("四苦套组", "sikutaozu", ["四苦-生", "四苦-老", "四苦-病", "四苦-死"], ["生命上限 +8%", "受到伤害 -3%"]),
    ("心魔套组", "xinmotaozu", ["心魔使徒·贪", "心魔使徒·嗔", "心魔使徒·痴"], ["魔法攻击 +6%", "暴击 +2%"]),
    ("无常套组", "wuchangtaozu", ["黑无常", "白无常"], ["命中 +15", "闪避 +15"]),
    ("冥府套组", "mingfutaozu", ["牛头", "马面", "夜叉"], ["物理攻击 +5%", "物理防御 +40"]),
    ("五毒套组", "wudutaozu", ["毒蜘蛛", "蝎子精", "蜈蚣精", "蟾蜍精", "巨蟒"], ["中毒抗性 +20%", "攻击附带毒伤 30"]),
    ("亡灵套组", "wanglingtaozu", ["僵尸", "骷髅兵", "幽灵", "鬼火"], ["魔法防御 +50", "生命恢复 +6"]),
    ("妖灵套组", "yaolingtaozu", ["狐妖", "树妖", "花精", "食人花"], ["智力 +6", "法力上限 +120"]),
    ("野兽套组", "yeshoutaozu", ["野狼", "野猪", "蛮牛", "黑熊怪"], ["力量 +6", "体质 +4"]),
    ("冰火套组", "binghuotaozu", ["火蜥蜴", "冰原狼", "雪怪"], ["冰火抗性 +15%", "移动速度 +5%"]),
    ("荒野套组", "huangyetaozu", ["山贼", "稻草人", "沙虫", "铁甲虫"], ["敏捷 +6", "负重 +50"]),
]

GREEN_CARDS = [
    ("铜山守卫", "tongshanshouwei"), ("赤炎魔将", "chiyanmojiang"), ("寒冰女王", "hanbingnvwang"),
    ("鬼面将军", "guimianjiangjun"), ("千年树妖", "qiannianshuyao"), ("血蝠王", "xuefuwang"),
    ("黄沙巨灵", "huangshajuling"), ("幽冥判官", "youmingpanguan"), ("金甲神将", "jinjiashenjiang"),
    ("玉面狐王", "yumianhuwang"), ("雷鸣兽", "leimingshou"), ("噬魂魔君", "shihunmojun"),
]

GREEN_SETS = [
    ("将军套组", "jiangjuntaozu", ["鬼面将军", "金甲神将", "赤炎魔将"], ["物理攻击 +10%", "暴击伤害 +15%"]),
    ("妖王套组", "yaowangtaozu", ["玉面狐王", "血蝠王", "千年树妖"], ["生命偷取 +3%", "闪避 +40"]),
    ("冥王套组", "mingwangtaozu", ["幽冥判官", "噬魂魔君"], ["魔法攻击 +10%", "法力恢复 +12"]),
    ("元素套组", "yuansutaozu", ["寒冰女王", "雷鸣兽", "黄沙巨灵"], ["全抗性 +12%", "生命上限 +300"]),
]

TRANSFORM_CARDS = [("九尾妖狐", "jiuweiyaohu")]

WHITE_STATS = ["力量", "敏捷", "体质", "智力", "命中", "闪避", "物理防御", "魔法防御"]
GREEN_STATS = ["物理攻击", "魔法攻击", "生命上限", "法力上限", "暴击", "物理防御", "魔法防御"]

# Frame colours by rarity: outer, inner, banner.
WHITE_LOOK = ((196, 196, 190), (238, 236, 228), (92, 92, 96))
GREEN_LOOK = ((58, 140, 64), (222, 240, 214), (28, 86, 38))
PURPLE_LOOK = ((126, 62, 160), (234, 220, 244), (70, 26, 100))


def sections():
    """The table as (section, [(card, picture, kind, lines)]) in file order."""
    rng = random.Random("card-stats")
    white = [(n, p, "白色卡片", single_lines(rng, WHITE_STATS, 2, 2, 9)) for n, p in WHITE_CARDS]
    green = [(n, p, "绿色卡片", single_lines(rng, GREEN_STATS, 3, 20, 90)) for n, p in GREEN_CARDS]
    return [
        ("白色卡片属性", white),
        ("白色卡片套组合效果", [set_entry(s, "白色卡片套组") for s in WHITE_SETS]),
        ("绿色卡片属性", green),
        ("绿色卡片套组合效果", [set_entry(s, "绿色卡片套组") for s in GREEN_SETS]),
        ("紫色变身卡片属性", [transform_entry(n, p) for n, p in TRANSFORM_CARDS]),
    ]


def single_lines(rng, stats, count, low, high):
    return [f"{stat} +{rng.randint(low, high)}" for stat in rng.sample(stats, count)]


def set_entry(card_set, kind):
    name, picture, members, bonus = card_set
    return (name, picture, kind, ["组合：" + "、".join(members), "集齐效果："] + ["  " + b for b in bonus])


def transform_entry(name, picture):
    return (name, picture, "紫色变身卡片",
            [f"使用后变身为{name}", "持续时间 30 分钟", "物理攻击 +15%", "移动速度 +20%"])


def look_of(kind):
    if kind.startswith("绿色"):
        return GREEN_LOOK
    if kind.startswith("紫色"):
        return PURPLE_LOOK
    return WHITE_LOOK


def write_table(table):
    lines = []
    for index, (section, cards) in enumerate(table):
        if index:
            lines.append("")
        lines.append(f"[{section}]")
        lines += [f"{name}={picture}" for name, picture, _, _ in cards]
    data = ("\r\n".join(lines) + "\r\n").encode("gbk")
    assert len(data) == TABLE_BYTES, len(data)
    (ROOT / "data/ini/CARD.ini").write_bytes(data)


def draw_art(img, rng, look):
    """The picture box: a soft glow behind a few seeded shapes."""
    box = (22, 58, WIDTH - 22, 250)
    art = Image.new("RGB", (box[2] - box[0], box[3] - box[1]))
    d = ImageDraw.Draw(art)
    base = [rng.randint(40, 120) for _ in range(3)]
    for y in range(art.height):
        t = y / art.height
        d.line([(0, y), (art.width, y)], fill=tuple(int(c * (1.0 - 0.5 * t) + 30 * t) for c in base))
    cx, cy = art.width // 2, art.height // 2 + 10
    for r in range(90, 0, -6):
        glow = tuple(min(255, c + (90 - r) * 2) for c in base)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=glow)
    for _ in range(rng.randint(3, 6)):
        points = [(cx + rng.randint(-80, 80), cy + rng.randint(-70, 70)) for _ in range(rng.randint(3, 5))]
        d.polygon(points, fill=tuple(rng.randint(20, 235) for _ in range(3)), outline=look[2])
    d.ellipse([cx - 14, cy - 40, cx + 14, cy - 12], fill=(250, 240, 200), outline=look[2])
    img.paste(art, box[:2])
    ImageDraw.Draw(img).rectangle([box[0] - 1, box[1] - 1, box[2], box[3]], outline=look[2], width=2)


def card_face(name, kind, lines, look):
    img = Image.new("RGB", (WIDTH, HEIGHT), look[0])
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 6, WIDTH - 7, HEIGHT - 7], radius=10, fill=look[1], outline=look[2], width=2)
    d.rectangle([16, 16, WIDTH - 17, 50], fill=look[2])
    d.text((WIDTH // 2, 33), name, font=ImageFont.truetype(FONT, 22), fill=(255, 250, 230), anchor="mm")
    draw_art(img, random.Random(name), look)
    d.text((WIDTH // 2, 268), kind, font=ImageFont.truetype(FONT, 14), fill=look[2], anchor="mm")
    d.line([(30, 281), (WIDTH - 30, 281)], fill=look[2], width=1)
    text = ImageFont.truetype(SONG, 14)
    y = 290
    for line in wrap(lines, text, WIDTH - 60):
        d.text((30, y), line, font=text, fill=(30, 30, 30))
        y += 18
    assert y <= HEIGHT - 16, name
    return img


def wrap(lines, font, width):
    out = []
    for line in lines:
        while font.getlength(line) > width:
            cut = len(line)
            while font.getlength(line[:cut]) > width:
                cut -= 1
            # Break after a list comma where one is near.
            comma = line.rfind("、", 0, cut)
            cut = comma + 1 if comma > 0 else cut
            out.append(line[:cut])
            line = "  " + line[cut:]
        out.append(line)
    return out


def card_back():
    img = Image.new("RGB", (WIDTH, HEIGHT), (60, 52, 40))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 6, WIDTH - 7, HEIGHT - 7], radius=10, fill=(120, 96, 60), outline=(212, 175, 55), width=3)
    for r in range(120, 20, -20):
        d.ellipse([WIDTH // 2 - r, 200 - r, WIDTH // 2 + r, 200 + r], outline=(212, 175, 55), width=2)
    d.text((WIDTH // 2, 200), "Telbrisk", font=ImageFont.truetype(FONT, 30), fill=(250, 230, 160), anchor="mm")
    d.text((WIDTH // 2, 360), "卡片图鉴", font=ImageFont.truetype(FONT, 18), fill=(250, 230, 160), anchor="mm")
    return img


def save(img, name):
    img.save(ROOT / f"data/jpg/{name.upper()}.jpg", "JPEG", quality=85, progressive=False, subsampling=0)


def main():
    table = sections()
    pictures = [picture for _, cards in table for _, picture, _, _ in cards]
    assert len(pictures) == len(set(pictures)) == 67
    assert len({name for _, cards in table for name, _, _, _ in cards}) == 67
    write_table(table)
    for _, cards in table:
        for name, picture, kind, lines in cards:
            save(card_face(name, kind, lines, look_of(kind)), picture)
    save(card_back(), "default")


if __name__ == "__main__":
    main()
