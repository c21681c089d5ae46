#!/usr/bin/python3
"""Writes the armour-set content: five tables (data/ini/ARM_*.ini) and one
attribute sheet per set picture (data/jpg/<MATERIAL>_*.jpg).

Tables: GBK, CR LF, the four level bands in order, one to three empty lines
between bands, one value per file with a trailing blank. Each table's size in
bytes is fixed; the blank lines and the final line break make up the
difference. Pictures: baseline JPEG, no chroma subsampling, 218..270 wide and
200..623 tall, heights spread over the window's four height bands. A sheet
shows the set's level, type and every use its keys give it, each piece of the
set with its own attributes, the bonuses by the number of pieces worn and as
many whole sentences of the set's story as its height leaves room for.
"""
from PIL import Image, ImageDraw

from gen_common import HEI, SONG, Pen, font, jpeg_bytes, out_root, paper, seeded, shade, write_bytes, wrap

JPEG_QUALITY = 89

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
        write_bytes(f"data/ini/ARM_{material.upper()}JIA.ini", data)
        for sets in sections:
            assert len({s.key for s in sets}) == len(sets), "keys repeat in a band"
            for s in sets:
                sheets.setdefault(s.value.upper(), []).append(s)
    return sheets


PIECES = {
    "板甲": ["战盔", "肩甲", "胸铠", "护手", "腿铠", "战靴", "腰带", "披风"],
    "重甲": ["头盔", "护肩", "铠甲", "臂铠", "护腿", "铁靴", "束腰", "战袍"],
    "轻甲": ["面罩", "肩饰", "轻铠", "护腕", "绑腿", "快靴", "腰索", "斗篷"],
    "皮甲": ["皮帽", "皮肩", "皮衣", "皮手", "皮裤", "皮靴", "皮带", "皮囊"],
    "布甲": ["头冠", "云肩", "法袍", "袖袍", "长裙", "布鞋", "丝绦", "披帛"],
}
# Each type's own attributes; every piece carries its defence and one of them.
STATS = {
    "板甲": ["体质", "力量", "格挡", "生命上限"], "重甲": ["体质", "力量", "耐力", "生命上限"],
    "轻甲": ["敏捷", "暴击", "闪避", "命中"], "皮甲": ["精神", "敏捷", "法力上限", "闪避"],
    "布甲": ["智力", "精神", "法力上限", "法力恢复"],
}
BONUS = {
    "PVE": ["对怪物伤害", "经验获得", "生命恢复", "物品掉落率"],
    "PVP": ["韧性", "对玩家伤害", "受玩家伤害减免", "控制抵抗"],
    "战场": ["战场伤害", "荣誉获得", "战场生命上限", "攻城伤害"],
    "通用": ["生命上限", "内力上限", "攻击力", "防御力"],
}
SMITHS = ["铸甲名匠欧冶子", "墨家机关师", "西域的胡商工匠", "皇家尚方署的老匠人", "瓦岗军中的铁匠铺", "圣山的苦修士",
          "扬州城的织造坊", "铁勒王庭的皮匠"]
MATERIAL = {
    "板甲": ["通体以百炼精钢锻成，甲片层层相扣，刀剑难入。", "甲身由整块钢板打成，正面足以硬接重击。"],
    "重甲": ["甲叶厚重，以铜钉铆合，披挂后如铁塔一般。", "内衬牛皮，外覆铁鳞，防御极高但略显笨重。"],
    "轻甲": ["以细密的鳞片编缀而成，轻便不碍身法。", "甲片薄如蝉翼，穿在身上几乎感觉不到重量。"],
    "皮甲": ["选用上等兽皮鞣制，柔韧耐磨，行动自如。", "皮料经药水浸泡七日，穿戴者气血流转更顺。"],
    "布甲": ["以天蚕丝织就，袍上绣满符文，能聚拢灵气。", "衣料轻软如云，袖口暗藏护身法阵。"],
}
PURPOSE = {
    "PVE": "在副本里顶住首领的重击时，这套装备最为可靠。",
    "PVP": "与人交手时韧性极佳，不易被控制技能打断。",
    "战场": "战场上穿着它冲锋陷阵，荣誉来得更快。",
    "通用": "各职业都能穿戴，是{level}级前后最常见的过渡套装。",
}
WHERE = [(20, "新手村的杂货商处即可买到"), (35, "瓦岗、中原和扬州一带的首领掉落"),
         (50, "雁门关塞与铁勒大草原的首领掉落"), (55, "敦煌西域与圣域的首领掉落"), (99, "天界大魔国的首领掉落")]
PALETTES = [((150, 160, 176), (70, 80, 100)), ((176, 140, 80), (96, 70, 36)), ((120, 150, 120), (50, 80, 56)),
            ((170, 90, 80), (90, 40, 36)), ((120, 130, 170), (50, 56, 100)), ((200, 190, 160), (110, 96, 70)),
            ((110, 110, 120), (40, 40, 50)), ((160, 120, 160), (80, 50, 90))]
COLOURS = {
    "bg": (20, 22, 30), "frame": (176, 142, 72), "rule": (96, 84, 58),
    "蓝": (96, 160, 255), "紫": (190, 112, 255), "text": (220, 218, 206),
    "dim": (160, 158, 146), "green": (112, 214, 112), "gold": (232, 200, 120),
}
LINE = 15
TOP = 56
# The armour window shows a sheet from x = 176 in a client area 427 wide, so a
# sheet's first 251 columns are what the reader sees: the text stays inside them.
SHOWN_WIDTH = 251


class Sheet:
    """What one armour sheet shows, read from the table's keys that name it."""

    def __init__(self, name, type_caption, quality, level, uses):
        self.name, self.type_caption, self.quality, self.level, self.uses = name, type_caption, quality, level, uses

    @classmethod
    def of(cls, sets):
        first = sets[0]
        uses = list(dict.fromkeys(s.use for s in sets))
        return cls(first.name, first.type_caption, first.quality, first.level, uses)


def bonus_kind(use):
    return next((u for u in ("PVE", "PVP", "战场") if use.endswith(u)), "通用")


def story(sheet, rng, pieces):
    """The set's story: whole sentences, in this order."""
    kind = bonus_kind(sheet.uses[0])
    where = next(text for level, text in WHERE if sheet.level <= level)
    sentences = [f"{sheet.name}套装相传出自{rng.choice(SMITHS)}之手。", rng.choice(MATERIAL[sheet.type_caption]),
                 PURPOSE[kind].format(level=sheet.level)]
    if sheet.quality == "紫":
        sentences.append("紫色品质的部件只在困难难度的幻境关卡中才会掉落。")
    else:
        sentences.append(f"部件由{where}，也可用军需令向军需官兑换。")
    sentences.append(f"集齐{pieces}件即可激活全部套装属性，建议先凑齐两件。")
    return sentences


def piece_line(rng, sheet, piece):
    quality = 1.35 if sheet.quality == "紫" else 1.0
    defence = int((sheet.level * 1.6 + rng.randint(4, 12)) * quality)
    stat = rng.choice(STATS[sheet.type_caption])
    value = int((sheet.level / 5 + rng.randint(2, 6)) * quality)
    if stat in ("生命上限", "法力上限"):
        value *= 12
    return f"{sheet.name}{piece}", f"防御+{defence}", f"{stat}+{value}"


def layout(sheet, rng, width, height):
    """The sheet's lines as (text, colour, indent, gap before): every piece of the
    set with its attributes, the bonuses, then whole sentences of the story as far
    as the height allows."""
    budget = (height - TOP - 8) // LINE
    count = max(3, min(8, (budget - 5) // 2))
    spare = budget - (3 + 2 * count)
    lines = [(f"需要等级：{sheet.level}    类型：{sheet.type_caption}", "text", 0),
             ("用途：" + "、".join(sheet.uses), "text", 0),
             (f"【套装部件】（{count}件）", "gold", 0)]
    for piece in PIECES[sheet.type_caption][:count]:
        name, defence, stat = piece_line(rng, sheet, piece)
        lines.append((name, sheet.quality, 6, defence, stat))
    lines.append(("【套装属性】", "gold", 0))
    kinds = BONUS[bonus_kind(sheet.uses[0])] + BONUS["通用"]
    for pieces in range(2, count + 1):
        lines.append((f"({pieces})件：{kinds[pieces % len(kinds)]}+{rng.randint(2, 12) * pieces}", "green", 6))
    body = font(SONG, 12)
    sentences = story(sheet, rng, count)
    text = []
    for sentence in sentences:
        wrapped = wrap(sentence, body, min(width, SHOWN_WIDTH) - 30)
        if len(text) + len(wrapped) + 1 > spare:
            break
        text += wrapped
    if text:
        lines.append(("【说明】", "gold", 0))
        lines += [(part, "dim", 6) for part in text]
    assert len(lines) <= budget, (sheet.name, len(lines), budget)
    return lines, budget - len(lines)


def emblem(pen, sheet, x, y, size, palette):
    """The set's chest piece, drawn in its colours inside a small frame."""
    light, dark = palette
    d = pen.d
    d.rectangle([x, y, x + size, y + size], fill=(34, 36, 46), outline=COLOURS[sheet.quality])
    cx, top, s = x + size / 2, y + 6, size / 40
    kind = sheet.type_caption
    body = [(cx - 10 * s, top + 4 * s), (cx - 13 * s, top + 28 * s), (cx, top + 32 * s), (cx + 13 * s, top + 28 * s),
            (cx + 10 * s, top + 4 * s), (cx + 4 * s, top + 2 * s), (cx, top + 6 * s), (cx - 4 * s, top + 2 * s)]
    if kind == "布甲":
        body = [(cx - 8 * s, top + 2 * s), (cx - 15 * s, top + 33 * s), (cx + 15 * s, top + 33 * s), (cx + 8 * s, top + 2 * s),
                (cx, top + 8 * s)]
    pen.poly(body, light, dark, 1, 0.3)
    if kind in ("板甲", "重甲"):
        for side in (-1, 1):
            pen.oval(cx + side * 13 * s, top + 6 * s, 6 * s, 4 * s, shade(light, 20), dark, 1, 0.05)
        for k in range(3):
            pen.line([(cx - 9 * s, top + (12 + k * 6) * s), (cx + 9 * s, top + (12 + k * 6) * s)], dark, 1, 0.2)
        if kind == "重甲":
            for k in range(4):
                d.ellipse([cx - 1.2 * s - 6 * s + k * 4 * s, top + 9 * s, cx + 1.2 * s - 6 * s + k * 4 * s, top + 11.4 * s],
                          fill=(230, 210, 120))
    elif kind == "轻甲":
        for row in range(5):
            for k in range(4):
                px, py = cx - 8 * s + k * 5 * s + (row % 2) * 2.5 * s, top + (9 + row * 4.5) * s
                d.arc([px - 2.5 * s, py - 2 * s, px + 2.5 * s, py + 2 * s], 0, 180, fill=dark)
    elif kind == "皮甲":
        for k in range(4):
            y0 = top + (10 + k * 5) * s
            pen.line([(cx - 3 * s, y0), (cx + 3 * s, y0 + 3 * s)], (230, 210, 170), 1, 0.1)
            pen.line([(cx + 3 * s, y0), (cx - 3 * s, y0 + 3 * s)], (230, 210, 170), 1, 0.1)
    else:
        for k in range(3):
            pen.oval(cx, top + (14 + k * 6) * s, 2 * s, 2 * s, COLOURS["gold"], dark, 1, 0.05)
    d.line([(cx - 10 * s, top + 26 * s), (cx + 10 * s, top + 26 * s)], fill=COLOURS["gold"], width=max(1, int(2 * s)))


def draw_sheet(name, sheet, width, height, rng):
    palette = PALETTES[rng.randrange(len(PALETTES))]
    base = paper((width, height), COLOURS["bg"], rng, grain=18, blotches=24)
    pen = Pen(base, rng, COLOURS["frame"], 1, 0.3)
    d = pen.d
    # a faint wash of the set's colour behind the title
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).rectangle([0, 0, width, TOP], fill=70)
    pen.wash(mask, palette[1], 8)
    d = pen.d
    d.rectangle([0, 0, width - 1, height - 1], outline=COLOURS["frame"], width=2)
    d.rectangle([4, 4, width - 5, height - 5], outline=COLOURS["rule"], width=1)
    for x, y in ((4, 4), (width - 5, 4), (4, height - 5), (width - 5, height - 5)):
        d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=COLOURS["frame"])
    emblem(pen, sheet, 10, 9, 38, palette)
    title = font(HEI, 16)
    d.text((56, 14), f"{sheet.name}套装", font=title, fill=COLOURS[sheet.quality])
    d.text((56, 34), f"{'紫色' if sheet.quality == '紫' else '蓝色'}品质 · {sheet.type_caption}", font=font(SONG, 12),
           fill=COLOURS["dim"])
    d.line([(10, TOP - 6), (width - 11, TOP - 6)], fill=COLOURS["rule"], width=1)
    right = min(width, SHOWN_WIDTH) - 12
    lines, left = layout(sheet, rng, width, height)
    gap = min(8, left * LINE // 3)
    body = font(SONG, 12)
    # the pieces' attributes in two columns: defence after the longest name, the attribute flush right
    column = 18 + max(body.getlength(line[0]) for line in lines if len(line) == 5) + 8
    y = TOP
    for text, colour, indent, *attributes in lines:
        if colour == "gold" and y > TOP:
            y += gap
        d.text((12 + indent, y), text, font=body, fill=COLOURS[colour])
        if attributes:
            defence, stat = attributes
            assert column + body.getlength(defence) + 6 <= right - body.getlength(stat), (name, text)
            d.text((column, y), defence, font=body, fill=COLOURS["dim"])
            d.text((right, y), stat, font=body, fill=COLOURS["text"], anchor="ra")
        y += LINE
    assert y <= height - 6, (name, y, height)
    write_bytes(f"data/jpg/{name}.jpg", jpeg_bytes(base, JPEG_QUALITY))


def sheet_size(name, rng):
    band = rng.choices([(200, 430), (431, 500), (501, 550), (551, 623)], weights=[55, 20, 12, 13])[0]
    height = PINNED_HEIGHTS.get(name, rng.randint(*band))
    width = PINNED_WIDTHS.get(name, rng.randint(219, 269))
    return width, height


def write_pictures(sheets):
    folder = out_root() / "data/jpg"
    for old in folder.glob("*.jpg"):
        if old.name.split("_")[0] in ("BAN", "ZHONG", "QING", "PI", "BU"):
            old.unlink()
    rng = seeded("arm-sheets")
    entries = [(name, Sheet.of(sets)) for name, sets in sheets.items()]
    entries += [(name, Sheet(set_name, caption, quality, level, [use]))
                for name, set_name, caption, quality, level, use in UNNAMED]
    for name, sheet in entries:
        width, height = sheet_size(name, rng)
        draw_sheet(name, sheet, width, height, seeded("arm-sheet", name))


if __name__ == "__main__":
    named = write_tables()
    assert len(named) == 147, len(named)
    assert not {n for n, *_ in UNNAMED} & named.keys()
    assert (PINNED_HEIGHTS.keys() | PINNED_WIDTHS.keys()) <= named.keys()
    write_pictures(named)
