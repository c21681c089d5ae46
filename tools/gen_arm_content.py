#!/usr/bin/python3
"""Writes the armour-set content: five tables (data/ini/ARM_*.ini) and one
attribute sheet per set picture (data/jpg/<MATERIAL>_*.jpg).

Tables: GBK, CR LF, the four level bands in order, one to three empty lines
between bands, one value per file with a trailing blank. Each table's size in
bytes is fixed; the blank lines and the final line break make up the
difference. Pictures: baseline JPEG, no chroma subsampling, 218..270 wide and
200..623 tall, heights spread over the window's four height bands.
"""
import random
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
SONG = "/usr/share/fonts/truetype/arphic/uming.ttc"
HEI = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"

BANDS = ["25-35 (蓝)", "45-55 (蓝)", "60 (蓝)", "50-60 (紫)"]
QUALITY = {"蓝": "lan", "紫": "zi"}
USE_SUFFIX = {"PVE": "pve", "PVP": "pvp", "战场": "zhanchang"}

# Per type: caption, material, size in bytes, the entry carrying a trailing
# blank (band, row), whether the last line ends in a line break, and the sets
# of each band. A set row is
# "name pinyin use level [value]"; the use of the first band is implied, a
# given value replaces the conventional one, and "-" leaves out the use.
TYPES = [
    ("板甲", "ban", 825, (1, 2), False, [
        ["布月 buyue 25", "铁卫 tiewei 25", "青岩 qingyan 30", "破军 pojun 30",
         "镇岳 zhenyue 35", "玄铁卫 xuantiewei 35"],
        ["涅血 niexue 巨阙PVP 55 ban_lan_55niexuePVP", "涅血 niexue 巨阙PVE 55",
         "镇魂 zhenhun 狂刀PVE 45", "镇魂 zhenhun 狂刀PVP 50", "战狼 zhanlang 通用战场 50"],
        ["天狼 tianlang 巨阙PVE 60", "天狼 tianlang 巨阙PVP 60", "怒涛 nutao 通用战场 60 -"],
        ["龙魂 longhun 巨阙PVE 60", "龙魂 longhun 狂刀PVE 55",
         "霸业 baye 通用PVP 55 ban_zi_55baye_PVP", "修罗 xiuluo 通用战场 50"],
    ]),
    ("重甲", "zhong", 1239, (2, 4), True, [
        ["磐石 panshi 25", "赤焰 chiyan 25", "寒锋甲 hanfengjia 30", "铁骑 tieqi 30",
         "雷鸣 leiming 35", "霸王铠 bawangkai 35"],
        ["金刚 jingang 剑客PVE 45", "金刚 jingang 剑客PVP 45", "金刚 jingang 影战PVE 50",
         "破阵 pozhen 剑客PVE 50", "破阵 pozhen 影战PVP 50", "玄武 xuanwu 通用PVE 55",
         "玄武 xuanwu 通用PVP 55", "玄武 xuanwu 通用战场 55",
         "血战 xuezhan 影战战场 50 zhong_lan_xuezhan_zhanchang"],
        ["天罡 tiangang 剑客PVE 60", "天罡 tiangang 通用PVE 60 zhong_lan_60tiangang_pve",
         "天罡 tiangang 影战PVP 60", "烈阳 lieyang 剑客PVP 60", "烈阳 lieyang 影战PVE 60",
         "铁血 tiexue 通用战场 60"],
        ["神威 shenwei 剑客PVE 60", "神威 shenwei 影战PVE 55",
         "乾坤 qiankun 通用PVP 55 zhong_zi_55qiankunpvp", "乾坤 qiankun 通用PVE 55",
         "不动 budong 通用战场 50"],
    ]),
    ("轻甲", "qing", 1805, (3, 0), True, [
        ["疾风 jifeng 25", "流云 liuyun 25", "追影 zhuiying 30", "夜行 yexing 30",
         "飞燕 feiyan 35", "踏雪 taxue 35"],
        ["幽影魅 youyingmei 刺杀PVE 45", "幽影魅 youyingmei 刺杀PVP 45", "幽影魅 youyingmei 影战PVE 50",
         "幽影魅 youyingmei 影战PVP 50", "残月刃 canyueren 刺杀PVE 50", "残月刃 canyueren 刺杀PVP 50",
         "残月刃 canyueren 刺杀战场 50", "无痕 wuhen 影战PVE 50", "无痕 wuhen 影战PVP 50",
         "鬼步 guibu 通用PVE 55", "鬼步 guibu 通用PVP 55 qing_lan_55guibu_PVP",
         "鬼步 guibu 通用战场 55", "血刃 xueren 刺杀PVE 55", "血刃 xueren 影战PVE 50",
         "夜枭 yexiao 通用战场 50"],
        ["影舞者 yingwuzhe 刺杀PVE 60", "影舞者 yingwuzhe 刺杀PVP 60", "幻影者 huanyingzhe 影战PVE 60",
         "幻影者 huanyingzhe 影战PVP 60", "断魂 duanhun 刺杀PVE 60", "断魂 duanhun 刺杀PVP 60",
         "逐风者 zhufengzhe 通用PVE 60", "逐风者 zhufengzhe 通用PVP 60", "逐风者 zhufengzhe 通用战场 60",
         "无极 wuji 影战战场 60"],
        ["龙剑 longjian 刺杀PVE 55 qing_zi_longjian_pve", "龙剑 longjian 刺杀PVP 55",
         "凝光 ningguang 影战PVE 55 qing_zi_55ningguangpve", "凝光 ningguang 影战PVP 55",
         "暗香 anxiang 通用PVE 60", "暗香 anxiang 通用PVP 60", "惊鸿 jinghong 通用战场 50"],
    ]),
    ("皮甲", "pi", 1532, (1, 7), False, [
        ["苍狼 canglang 25", "猎鹰 lieying 25", "林语 linyu 30", "翠竹 cuizhu 30",
         "野火 yehuo 35", "山魈 shanxiao 35"],
        ["灵泉 lingquan 药师PVE 45", "灵泉 lingquan 药师PVP 45", "灵泉 lingquan 女乐PVE 50",
         "霓裳 nichang 女乐PVE 50", "霓裳 nichang 女乐PVP 50", "霓裳 nichang 女乐战场 50",
         "百草 baicao 药师PVE 50", "百草 baicao 药师战场 50", "青囊 qingnang 药师PVP 55",
         "青囊 qingnang 女乐PVP 50", "云裳羽 yunshangyu 通用PVE 55", "云裳羽 yunshangyu 通用PVP 55",
         "云裳羽 yunshangyu 通用战场 55"],
        ["回春 huichun 药师PVE 60", "回春 huichun 药师PVP 60", "天籁 tianlai 女乐PVE 60",
         "天籁 tianlai 女乐PVP 60", "玲珑 linglong 通用PVE 60 pi_lan_linglong_pve",
         "玲珑 linglong 通用PVP 60", "玲珑 linglong 通用战场 60", "妙手 miaoshou 药师战场 60"],
        ["凤鸣 fengming 女乐PVE 60", "凤鸣 fengming 女乐PVP 60", "仙踪 xianzong 药师PVE 60",
         "仙踪 xianzong 药师PVP 55 pi_zi_55xianzong_PVP", "霞光 xiaguang 通用PVE 55",
         "霞光 xiaguang 通用战场 55", "游龙 youlong 通用PVP 50"],
    ]),
    ("布甲", "bu", 1478, (2, 5), True, [
        ["清风 qingfeng 25", "明月 mingyue 25", "紫霞 zixia 30", "星辰 xingchen 30",
         "灵犀 lingxi 35", "碧落 biluo 35"],
        ["天机 tianji 神法PVE 45", "天机 tianji 神法PVP 45", "天机 tianji 魔道PVE 50",
         "冥火尊 minghuozun 魔道PVE 50", "冥火尊 minghuozun 魔道PVP 50", "冥火尊 minghuozun 魔道战场 50",
         "琉璃 liuli 神法PVE 50", "琉璃 liuli 神法战场 50", "太虚境 taixujing 通用PVE 55",
         "太虚境 taixujing 通用PVP 55", "太虚境 taixujing 通用战场 55"],
        ["九幽 jiuyou 魔道PVE 60", "九幽 jiuyou 魔道PVP 60", "紫薇 ziwei 神法PVE 60",
         "紫薇 ziwei 神法PVP 60 bu_lan_60ziweipvp", "无量 wuliang 通用PVE 60",
         "无量 wuliang 通用PVP 60", "无量 wuliang 通用战场 60", "玄冥 xuanming 魔道战场 60"],
        ["天衍 tianyan 神法PVE 60", "天衍 tianyan 通用PVE 60 bu_zi_60tianyan_pve",
         "天衍 tianyan 神法PVP 60", "魔尊 mozun 魔道PVE 60", "魔尊 mozun 魔道PVP 60",
         "星陨 xingyun 通用PVE 55", "星陨 xingyun 通用战场 55", "梵音 fanyin 通用PVP 50"],
    ]),
]

# Sheets that no table names: an older niexue sheet, two purple light sets of
# an earlier naming, and the level-15 sets of a band that was dropped.
UNNAMED = [
    ("BAN_LAN_55NIEXUE_PVP", "涅血", "板甲", "蓝", 55, "巨阙PVP"),
    ("QING_ZI_55LONGJIAN_PVE", "龙剑", "轻甲", "紫", 55, "刺杀PVE"),
    ("QING_ZI_55NINGGUANG_PVE", "凝光", "轻甲", "紫", 55, "影战PVE"),
    ("BU_15TIANYING", "天英", "布甲", "蓝", 15, "布甲通用"),
    ("PI_15TIANDU", "天都", "皮甲", "蓝", 15, "皮甲通用"),
    ("QING_15TIANMO", "天魔", "轻甲", "蓝", 15, "轻甲通用"),
    ("ZHONG_15TIANJI", "天机", "重甲", "蓝", 15, "重甲通用"),
]

# Heights the window's height rule turns on, and the extremes: each is given
# to one named sheet so that the shipped content reaches every band edge.
PINNED_HEIGHTS = {
    "BAN_LAN_25BUYUE": 212, "QING_LAN_25JIFENG": 200, "BU_ZI_60MOZUN_PVE": 623,
    "ZHONG_LAN_45JINGANG_PVE": 430, "PI_LAN_50NICHANG_PVE": 431,
    "QING_LAN_60YINGWUZHE_PVE": 500, "BU_LAN_50MINGHUOZUN_PVE": 501,
    "PI_ZI_60FENGMING_PVE": 550, "ZHONG_ZI_60SHENWEI_PVE": 551,
}
PINNED_WIDTHS = {"BAN_LAN_25BUYUE": 236, "PI_LAN_25CANGLANG": 218, "QING_ZI_60ANXIANG_PVP": 270}


class Set:
    def __init__(self, caption, material, band, row):
        fields = row.split()
        quality = BANDS[band][-2]
        self.name = fields[0]
        self.pinyin = fields[1]
        self.type_caption = caption
        self.quality = quality
        if band == 0:
            self.use, self.level, rest = caption + "通用", int(fields[2]), fields[3:]
        else:
            self.use, self.level, rest = fields[2], int(fields[3]), fields[4:]
        self.key = f"({quality}){self.name}（{self.use}）"
        value = f"{material}_{QUALITY[quality]}_{self.level}{self.pinyin}"
        suffix = next((s for u, s in USE_SUFFIX.items() if self.use.endswith(u)), None)
        if rest and rest[0] != "-":
            value = rest[0]
        elif suffix and not rest:
            value += "_" + suffix
        self.value = value


def table_bytes(sections, blank_row, gaps, final_break):
    lines = []
    for band, sets in enumerate(sections):
        if band:
            lines.extend([""] * gaps[band - 1])
        lines.append(f"[{BANDS[band]}]")
        for row, s in enumerate(sets):
            blank = " " if (band, row) == blank_row else ""
            lines.append(f"{s.key}={s.value}{blank}")
    text = "\r\n".join(lines) + ("\r\n" if final_break else "")
    return text.encode("gbk")


def fit_table(sections, blank_row, final_break, target):
    """The table with the first count of blank lines per gap that gives the target size."""
    for total in range(3, 10):
        for first in range(1, 4):
            for second in range(1, 4):
                third = total - first - second
                if 1 <= third <= 3:
                    data = table_bytes(sections, blank_row, (first, second, third), final_break)
                    if len(data) == target:
                        return data
    smallest = len(table_bytes(sections, blank_row, (1, 1, 1), final_break))
    raise SystemExit(f"no layout of {target} bytes (smallest {smallest})")


def write_tables():
    sheets = {}
    for caption, material, target, blank_row, final_break, rows in TYPES:
        sections = [[Set(caption, material, band, row) for row in band_rows]
                    for band, band_rows in enumerate(rows)]
        data = fit_table(sections, blank_row, final_break, target)
        (ROOT / f"data/ini/ARM_{material.upper()}JIA.ini").write_bytes(data)
        for sets in sections:
            assert len({s.key for s in sets}) == len(sets), "keys repeat in a band"
            for s in sets:
                sheets.setdefault(s.value.upper(), s)
    return sheets


PIECES = {
    "板甲": ["战盔", "肩甲", "胸铠", "护手", "腿铠", "战靴", "腰带", "披风"],
    "重甲": ["头盔", "护肩", "铠甲", "臂铠", "护腿", "铁靴", "束腰", "战袍"],
    "轻甲": ["面罩", "肩饰", "轻铠", "护腕", "绑腿", "快靴", "腰索", "斗篷"],
    "皮甲": ["皮帽", "皮肩", "皮衣", "皮手", "皮裤", "皮靴", "皮带", "皮囊"],
    "布甲": ["头冠", "云肩", "法袍", "袖袍", "长裙", "布鞋", "丝绦", "披帛"],
}
STATS = ["体质", "力量", "敏捷", "智力", "精神", "耐力", "命中", "闪避", "暴击", "格挡"]
BONUS = {
    "PVE": ["对怪物伤害", "经验获得", "生命恢复", "物品掉落率"],
    "PVP": ["韧性", "对玩家伤害", "受玩家伤害减免", "控制抵抗"],
    "战场": ["战场伤害", "荣誉获得", "战场生命上限", "攻城伤害"],
    "通用": ["生命上限", "内力上限", "攻击力", "防御力"],
}
LORE = [
    "相传为古时名匠所铸，", "历经百炼方成一套，", "集齐全套者威名远扬，",
    "唯有勇者方能驾驭，", "其纹饰暗合星宿之数，", "穿戴者气血自生，",
    "于战阵之中屡建奇功，", "江湖中人多有传闻，", "此甲轻重得宜，",
    "每逢月圆隐有光华，", "非百战老将不可得，", "传承至今已逾百年。",
]
COLOURS = {
    "bg": (18, 20, 28), "frame": (176, 142, 72), "rule": (84, 74, 52),
    "蓝": (96, 160, 255), "紫": (190, 112, 255), "text": (214, 214, 206),
    "dim": (150, 150, 142), "green": (112, 214, 112), "gold": (232, 200, 120),
}


def bonus_kind(use):
    return next((u for u in ("PVE", "PVP", "战场") if use.endswith(u)), "通用")


def sheet_lines(name, type_caption, quality, level, use, rng, height):
    """The sheet's lines as (text, colour, indent): the pieces and their bonuses
    first, then the pieces' own attributes and a note as far as the height allows."""
    budget = (height - 58) // 16
    count = max(3, min(8, (budget - 3) // 2))
    spare = budget - (3 + 2 * count)
    gap = [("", None, 0)] if spare >= 2 else []
    spare -= 2 * len(gap)
    lines = [(f"需要等级：{level}", "text", 0), (f"类型：{type_caption}  用途：{use}", "text", 0)]
    lines += gap + [(f"【套装部件】 {count}件", "gold", 0)]
    for piece in PIECES[type_caption][:count]:
        lines.append((f"{name}{piece}", quality, 6))
        if spare > 0:
            a, b = rng.sample(STATS, 2)
            lines.append((f"{a}+{rng.randint(4, 24)}  {b}+{rng.randint(4, 24)}", "dim", 18))
            spare -= 1
    lines += gap + [("【套装属性】", "gold", 0)]
    kinds = BONUS[bonus_kind(use)] + BONUS["通用"]
    for pieces in range(2, count + 1):
        lines.append((f"({pieces})件：{kinds[pieces % len(kinds)]}+{rng.randint(2, 12) * pieces}", "green", 6))
    if spare >= 3:
        lines += [("", None, 0), ("【说明】", "gold", 0)]
        lines += [(text, "dim", 6) for text in rng.sample(LORE, min(spare - 2, len(LORE)))]
    return lines


def draw_sheet(path, name, type_caption, quality, level, use, width, height, rng):
    img = Image.new("RGB", (width, height), COLOURS["bg"])
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 0, width - 1, height - 1], outline=COLOURS["frame"], width=2)
    draw.rectangle([4, 4, width - 5, height - 5], outline=COLOURS["rule"], width=1)
    title = ImageFont.truetype(HEI, 16)
    body = ImageFont.truetype(SONG, 12, index=0)
    draw.text((width // 2, 22), f"{name}套装", font=title, fill=COLOURS[quality], anchor="mm")
    draw.line([(12, 38), (width - 13, 38)], fill=COLOURS["rule"], width=1)
    y = 46
    for text, colour, indent in sheet_lines(name, type_caption, quality, level, use, rng, height):
        if text:
            draw.text((12 + indent, y), text, font=body, fill=COLOURS[colour])
        y += 16
    img.save(path, "JPEG", quality=85, progressive=False, subsampling=0, optimize=True)


def sheet_size(name, rng):
    band = rng.choices([(200, 430), (431, 500), (501, 550), (551, 623)], weights=[55, 20, 12, 13])[0]
    height = PINNED_HEIGHTS.get(name, rng.randint(*band))
    width = PINNED_WIDTHS.get(name, rng.randint(219, 269))
    return width, height


def write_pictures(sheets):
    folder = ROOT / "data/jpg"
    for old in folder.glob("*.jpg"):
        if old.name.split("_")[0] in ("BAN", "ZHONG", "QING", "PI", "BU"):
            old.unlink()
    rng = random.Random(1107)
    entries = [(n, s.name, s.type_caption, s.quality, s.level, s.use) for n, s in sheets.items()]
    for name, *facts in entries + UNNAMED:
        width, height = sheet_size(name, rng)
        draw_sheet(folder / f"{name}.jpg", *facts, width, height, rng)


if __name__ == "__main__":
    (ROOT / "data/ini").mkdir(exist_ok=True)
    (ROOT / "data/jpg").mkdir(exist_ok=True)
    named = write_tables()
    assert len(named) == 147, len(named)
    assert not {n for n, *_ in UNNAMED} & named.keys()
    assert (PINNED_HEIGHTS.keys() | PINNED_WIDTHS.keys()) <= named.keys()
    write_pictures(named)
