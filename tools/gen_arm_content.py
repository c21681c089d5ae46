#!/usr/bin/python3
"""Writes the armour-set content: five tables (data/ini/ARM_*.ini) and one
attribute sheet per set picture (data/jpg/<MATERIAL>_*.jpg).

Tables: GBK, CR LF, the four level bands in order, one to three empty lines
between bands, one value per file with a trailing blank. Each table's size in
bytes is fixed; the blank lines and the final line break make up the
difference. Pictures: baseline JPEG, no chroma subsampling, 218..270 wide and
200..623 tall. A sheet shows the set's level, type and every use its keys give
it, each piece of the set with its own attributes, the bonuses by the number of
pieces worn and its 说明: the set's own story and what it does for each use.
A sheet is as tall as what it shows; the few whose height is fixed show as
much as fills them. Everything is drawn inside the part of the picture that the
armour window shows, and the rest of a wider or taller picture is background.
"""
import re

from PIL import Image, ImageDraw

from gen_common import HEI, SONG, SOURCE, Pen, font, jpeg_bytes, out_root, paper, seeded, shade, write_bytes, writing_to
from gen_text import check_prose, wrap
from gen_world import check_classes, check_places

JPEG_QUALITY = 88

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
# Sets whose piece count is fixed by a sheet of fixed height: the 212 px sheet
# of 布月 holds three pieces, the 430 px one of 金刚 and the 431 and 501 px ones
# of 霓裳 and 冥火尊 seven.
PIECE_COUNTS = {("板甲", "布月"): 3, ("重甲", "金刚"): 7, ("皮甲", "霓裳"): 7, ("布甲", "冥火尊"): 7}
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

# Each set's story, and what it is for in each of its uses: (type, set) ->
# (story, {use: text}). A sheet's 说明 is the story followed by the text of
# every use it shows; a set worn by two classes tells each of them apart.
TEXTS = {
    ("板甲", "布月"): (
        "布月甲是瓦岗寨铁匠铺给新兵打的第一套板甲，胸甲上錾着一弯新月。甲片虽薄，接缝处却垫了两层麻布，挨刀时不硌人。",
        {"板甲通用": "刚拿起巨阙或狂刀的新人穿它练手最合适，二十五级到三十级都不必换。"}),
    ("板甲", "铁卫"): (
        "铁卫甲仿的是洛阳城门卫士的制式铠甲，整套都用熟铁打成，样子朴素，分量却足。洛阳的兵器铺常年有货，价钱也公道。",
        {"板甲通用": "在前排顶怪的新人穿它，格挡加得多，拉住两三只小怪不成问题。"}),
    ("板甲", "青岩"): (
        "青岩甲的甲片用童山矿洞里挖出的青岩铁锻成，颜色发青，敲起来声音发闷。这种铁越打越韧，只是难熔，一座铁匠铺一个月只出得了两三套。",
        {"板甲通用": "三十级上下去扬州刷怪的巨阙多半穿它，体质加得实在。"}),
    ("板甲", "破军"): (
        "破军甲是瓦岗军先锋营的旧甲，护心镜上刻着“破军”二字，据说当年穿着它的先锋冲破过洛口仓的盾阵。",
        {"板甲通用": "狂刀冲锋陷阵时最怕被围，这套甲的力量加成正好让他多扛几刀、多砍几刀。"}),
    ("板甲", "镇岳"): (
        "镇岳甲出自扬州城西的周家铁坊，老师傅打一套要整整一个月，肩甲做成山峦的形状，寓意稳如山岳。",
        {"板甲通用": "三十五级的巨阙打江都行宫时少不了它，挨骁果校尉的破阵枪也不慌。"}),
    ("板甲", "玄铁卫"): (
        "玄铁卫甲用的是从太湖湖底捞上来的玄铁，乌黑发亮，刀砍上去只留一道白印。整套甲比别的板甲重三成，穿上后脚步也慢一些。",
        {"板甲通用": "这是板甲职业到四十级前的最后一套通用甲，生命上限加得最多。"}),
    ("板甲", "涅血"): (
        "涅血甲是雁门关的铸甲营为守关的重剑士打造的，甲片淬火时浸过狼血，冷却后泛着暗红的光。传说穿着它战死的人会在血里重生，所以叫作涅血。",
        {"巨阙PVP": "巨阙与人交手时靠硬吃控制换输出，这套的韧性让他被晕的时间短上一截。",
         "巨阙PVE": "副本里巨阙要一直站在首领面前，涅血甲的格挡和生命恢复让治疗轻松不少。"}),
    ("板甲", "镇魂"): (
        "镇魂甲出自大草原上的一位老萨满之手，每块甲片背面都刻着安魂的符咒，狂刀杀得兴起时，它能压住那股上头的狂气。",
        {"狂刀PVE": "狂刀在副本里打到狂暴时最容易失手，穿着镇魂甲回血更稳，怒气也攒得快。",
         "狂刀PVP": "狂刀与人对砍时靠的是一口气打完，这套甲的韧性让他在冲锋途中不被控住。"}),
    ("板甲", "战狼"): (
        "战狼甲是铁勒各部的勇士在草原战场上穿的，肩头缀着狼皮，胸甲上有一道爪痕般的凹纹。",
        {"通用战场": "战场上板甲职业都能穿，冲进人堆时多出来的生命上限最管用。"}),
    ("板甲", "天狼"): (
        "天狼甲由西域疏勒城的铸甲师打造，通体银白，护肩上铸着仰天长嚎的狼头。据说铸成那夜天狼星格外明亮，铸甲师便以星为名。",
        {"巨阙PVE": "巨阙打魔殿和魔宫的两位护法，要在正面硬顶魔焰和魔刃，天狼甲的格挡是同级里最高的。",
         "巨阙PVP": "巨阙在六十级的切磋里常被刺杀绕背，这套甲的受玩家伤害减免补上了背后的空当。"}),
    ("板甲", "怒涛"): (
        "怒涛甲的甲片像一层层翻卷的浪，是北固山下的水师铁匠照着江上的浪头锻出来的。",
        {"通用战场": "六十级战场上扛旗守点的板甲职业最爱它，攻城伤害的加成也不低。"}),
    ("板甲", "龙魂"): (
        "龙魂甲只在龙渊秘境里才打得到，甲片据说是用龙渊之主蜕下的鳞片熔铸的，穿上后能听见隐约的龙吟。",
        {"巨阙PVE": "巨阙在龙渊下层同时拉住赤龙和白龙，龙魂甲的火冰双抗让他不必频繁换位。",
         "狂刀PVE": "狂刀穿它打龙母，血量越低伤害越高，和狂刀的打法正好相合。"}),
    ("板甲", "霸业"): (
        "霸业甲是刘黑闼在黑塔里留下的战甲，他当年穿着它自立为王，甲上还刻着没能成就的“霸业”二字。",
        {"通用PVP": "板甲职业与人交手时都能穿，控制抵抗加得最多，专治被人连控到死的局面。"}),
    ("板甲", "修罗"): (
        "修罗甲是从幽冥古墓的陪葬兵俑身上剥下来的，甲上的血锈怎么也擦不掉，穿的人越杀越勇。",
        {"通用战场": "战场上板甲职业冲在最前面时，修罗甲的战场伤害和生命上限一样都不缺。"}),

    ("重甲", "磐石"): (
        "磐石甲由瓦岗寨的石匠和铁匠合力打成，甲叶间夹着薄薄的石片，看着笨重，挡箭却是一流。",
        {"重甲通用": "刚入门的剑客和影战穿着它学走位，挨几下也不疼。"}),
    ("重甲", "赤焰"): (
        "赤焰甲的铜钉都漆成了红色，是洛口仓守军用过的旧制式铠甲，披挂起来一片火红。",
        {"重甲通用": "二十五级的重甲职业去打洛口仓时穿它，火抗正好对付段达的火油罐。"}),
    ("重甲", "寒锋甲"): (
        "寒锋甲出自虎丘山下的剑铺，铁匠用剑池边的寒泉淬火，铁叶冷得像冬天的冰。",
        {"重甲通用": "三十级的剑客穿着它去虎丘，被剑池寒光冻住的时间能短一秒。"}),
    ("重甲", "铁骑"): (
        "铁骑甲原是骁果军骑兵的马上铠甲，前襟短、后摆长，骑在马上也不碍事。",
        {"重甲通用": "重甲职业穿着它骑马赶路最舒服，三十级前后的副本里也够用。"}),
    ("重甲", "雷鸣"): (
        "雷鸣甲的护心镜是一面铜镜，打雷的夜里会嗡嗡作响，金陵城的老铁匠说那是铜在记雷声。",
        {"重甲通用": "三十五级的重甲职业常穿它打沈法兴，体质和耐力都加得不少。"}),
    ("重甲", "霸王铠"): (
        "霸王铠仿的是楚霸王的旧铠，肩上两只铜兽首张着大口，整套重达六十斤。",
        {"重甲通用": "只有力气大的人才穿得动，穿上后力量的加成在同级里数一数二。"}),
    ("重甲", "金刚"): (
        "金刚甲是圣域神庙的守卫传下来的，甲叶上镀着一层金粉，远看像一尊金刚。神庙的圣女说它只给心志坚定的人。",
        {"剑客PVE": "剑客在副本里贴身输出，金刚甲的耐力让他吃到首领的溅射也不用急着后撤。",
         "剑客PVP": "剑客与人交手讲究先手，这套甲的韧性让他不怕对方抢先放出的控制。",
         "影战PVE": "影战在副本里绕着首领游走输出，金刚甲的生命上限让他挨了溅射也不必急着撤开。"}),
    ("重甲", "破阵"): (
        "破阵甲是雁门关守军冲阵时穿的重甲，胸前的护板加厚了一倍，专门用来撞开敌人的盾阵。",
        {"剑客PVE": "剑客穿它打关塞一线的首领，冲进盾阵里也站得住脚。",
         "影战PVP": "影战与人对阵时常要突进后排，破阵甲的控制抵抗让他冲进去就不会被定在半路。"}),
    ("重甲", "玄武"): (
        "玄武甲的背甲做成龟甲的纹样，是玉门关的老甲匠照着古书上的图样打的，据说他打了一辈子，只打成这一种。",
        {"通用PVE": "重甲职业在西域副本里打持久战时穿它，生命恢复让治疗省下不少蓝。",
         "通用PVP": "与人交手时它的受玩家伤害减免最实在，剑客和影战都能穿。",
         "通用战场": "战场上穿着它守城门，荣誉获得的加成让一晚上的战场不白打。"}),
    ("重甲", "血战"): (
        "血战甲是从雁门关外的古战场上挖出来的，甲上的刀痕一道叠着一道，不知经过了多少场恶战。",
        {"影战战场": "影战在战场上进进出出，最需要它的战场生命上限。"}),
    ("重甲", "天罡"): (
        "天罡甲上铸着北斗七星，是火焰山下的铸甲师用火井里的烈火炼了七天七夜才成的。",
        {"剑客PVE": "剑客打大魔国的副本时最常穿它，命中和暴击都加得恰到好处。",
         "通用PVE": "别的重甲职业穿它也不吃亏，六十级副本里对怪物伤害的加成对谁都有用。",
         "影战PVP": "影战与人交手时靠闪转腾挪，天罡甲的韧性让他被控之后能马上反打。"}),
    ("重甲", "烈阳"): (
        "烈阳甲的甲面打磨得像镜子一样亮，阳光下晃得人睁不开眼，是从楼兰遗址里挖出的王族铠甲。",
        {"剑客PVP": "剑客与人交手时穿它，对玩家伤害的加成让一套连招就能打掉对方半管血。",
         "影战PVE": "影战在副本里穿着它从侧翼切入，生命上限和攻击力兼顾，进退都从容。"}),
    ("重甲", "铁血"): (
        "铁血甲是大魔国边境守军的制式铠甲，从骨城的兵器库里缴获，甲缝里至今有洗不净的血迹。",
        {"通用战场": "六十级战场上的重甲职业人手一套，攻城时尤其好用。"}),
    ("重甲", "神威"): (
        "神威甲只在雾林遗愿的下层掉落，是墨家铸剑师为守护遗愿碑的武士打造的。甲叶用墨家精铁锻成，每一片都能单独转动，"
        "穿在身上比看起来轻便得多。甲胸正中嵌着一块青铜，据说取自青铜巨人的心口，敲一下会嗡嗡作响。"
        "墨家后人说，铸剑师一共只打了十二套神威甲，如今散落在雾林的各个角落。",
        {"剑客PVE": "剑客在幻境关卡里贴着首领输出，神威甲的耐力和暴击兼顾，是六十级剑客最想要的一套，凑齐之后打龙渊也能站得住。",
         "影战PVE": "影战穿它在副本里贴着首领侧面输出，甲叶转动卸力，被扫到时掉的血比别的甲少一截。"}),
    ("重甲", "乾坤"): (
        "乾坤甲是龙渊秘境里守渊老人年轻时的旧甲，甲上刻着八卦，穿的人据说能看清对手的下一招。",
        {"通用PVP": "重甲职业与人交手时穿它，韧性和控制抵抗都很高。",
         "通用PVE": "在幻境关卡里它的生命上限和防御最稳，近战贴身输出时最耐打。"}),
    ("重甲", "不动"): (
        "不动甲出自黑塔的守塔石兽，甲片是石兽碎裂后留下的石心打磨而成，重得出奇。",
        {"通用战场": "战场上守点的重甲职业穿着它寸步不让，被击退的距离短了一半。"}),

    ("轻甲", "疾风"): (
        "疾风甲用细小的铁鳞编成，穿上后脚下生风，是扬州城里的镖师最爱的轻甲。",
        {"轻甲通用": "刚入门的刺杀和影战穿它赶路练级最合适。"}),
    ("轻甲", "流云"): (
        "流云甲的鳞片打磨得极薄，走动时像流云一样起伏，出自运河边的一家小铺子。",
        {"轻甲通用": "刺杀练潜行时穿它，闪避加成能让失手的那一刀少挨几下反击。"}),
    ("轻甲", "追影"): (
        "追影甲是扬州城捕快的差服，黑色的鳞片在夜里几乎看不见，追贼时最方便。",
        {"轻甲通用": "三十级的刺杀穿着它夜里做任务，命中加得多，出手很少落空。"}),
    ("轻甲", "夜行"): (
        "夜行甲出自瓜洲渡的私盐贩子之手，他们夜里运盐，最怕被巡检司看见，甲上的鳞片都涂了黑漆。",
        {"轻甲通用": "轻甲职业夜里打琼花观的妖道时穿它，敏捷加成让躲五雷符更从容。"}),
    ("轻甲", "飞燕"): (
        "飞燕甲的肩饰做成燕尾的形状，是江南女侠们喜欢的样式，轻得能挂在一根手指上。",
        {"轻甲通用": "三十五级的轻甲职业上西湖画舫时穿它，闪避高，琴弦刃很难打中。"}),
    ("轻甲", "踏雪"): (
        "踏雪甲是雁门关外的斥候穿的，快靴底下缝着一层狼皮，踩在雪上不留脚印。",
        {"轻甲通用": "轻甲职业去关塞之前换上它，在雪地里跑得比别人快。"}),
    ("轻甲", "幽影魅"): (
        "",
        {"刺杀PVE": "幽影魅甲的鳞片染成墨色，是高昌故城的幻术师为自己的暗卫特制的，暗卫们穿着它在集市上来去无踪。"
                  "刺杀在副本里从首领背后出手，这套的暴击加成让背刺更疼。",
         "刺杀PVP": "传说幽影魅甲的第一位主人是个女杀手，她穿着它刺杀过三位城主，从没被人看清过脸。"
                  "刺杀与人交手时靠先手，穿着它潜行的时间更长。",
         "影战PVE": "影战穿的幽影魅甲加厚了肩饰和护腕，是疏勒城的守将请人改制的，既能挡刀又不碍身法。"
                  "在西域副本里影战绕到首领侧面输出时，它的闪避和生命上限都够用。",
         "影战PVP": "这一版幽影魅甲的腰索上挂着一串小铜铃，走动时却一点声音也没有，据说铃里塞了棉絮。"
                  "影战与人交手时冲进冲出，这套甲的控制抵抗让他进得去也出得来。"}),
    ("轻甲", "残月刃"): (
        "残月刃甲的护腕上各嵌一片弯刃，像两弯残月，是回纥部落的杀手代代相传的战甲。",
        {"刺杀PVE": "刺杀在副本里绕到首领身后，护腕上的弯刃能多划一道伤口。",
         "刺杀PVP": "刺杀与人交手讲究一击得手，残月刃的对玩家伤害加成在五十级里最高。",
         "刺杀战场": "战场上刺杀专挑落单的治疗下手，这套甲的荣誉加成让每一次得手都更值。"}),
    ("轻甲", "无痕"): (
        "无痕甲出自圣域的一位老猎人，他说真正的高手走过之后不留一点痕迹，甲上的鳞片也磨得一点反光都没有。",
        {"影战PVE": "影战在副本里穿着它贴着首领游走，闪避高，被波及的次数比穿重甲时还少。",
         "影战PVP": "影战与人交手时穿它，受玩家伤害减免让他敢冲进人堆里。"}),
    ("轻甲", "鬼步"): (
        "鬼步甲是楼兰遗址的盗墓人穿的，快靴的靴底垫着软皮，走在地宫里连干尸都惊不醒。",
        {"通用PVE": "轻甲职业在西域副本里穿它，移动快，躲地上的毒雾和流沙都从容。",
         "通用PVP": "与人交手时鬼步甲的闪避加成最实用，刺杀和影战都抢着要。",
         "通用战场": "战场上穿着它来去如风，抢旗时比别人快一步。"}),
    ("轻甲", "血刃"): (
        "血刃甲是玉门关外沙盗头目的战甲，护腕里藏着一柄短刃，甲片被血浸得发黑。",
        {"刺杀PVE": "刺杀在副本里穿它，暴击之后的流血伤害比同级套装高一截。",
         "影战PVE": "影战穿它在副本里输出，攻击附带的吸血让他不太依赖治疗。"}),
    ("轻甲", "夜枭"): (
        "夜枭甲的斗篷上缝着枭羽，是突厥的夜袭队穿的，夜里远看只是一团黑影。",
        {"通用战场": "战场上的夜战最适合它，轻甲职业穿着它去偷袭后排。"}),
    ("轻甲", "影舞者"): (
        "影舞者甲是龟兹乐神的舞女们传下来的，甲片细得像舞衣上的亮片，穿着它出手就像在跳一支舞。"
        "千佛洞的壁画上画着一位身穿此甲的舞者，一人独挡了一队沙盗。",
        {"刺杀PVE": "刺杀在六十级副本里靠连击打伤害，影舞者甲每次出手都叠一层攻击速度，叠满后爆发极高。",
         "刺杀PVP": "刺杀与人交手时穿它，闪避和暴击都高，打完一套就隐身退走。"}),
    ("轻甲", "幻影者"): (
        "幻影者甲出自高昌的幻术师一派，甲上织进了幻术，穿的人一动就留下几道残影。",
        {"影战PVE": "影战在副本里穿着它，残影能替他挡下一次攻击。",
         "影战PVP": "影战与人交手时，残影让对手很难锁定他。"}),
    ("轻甲", "断魂"): (
        "断魂甲是魔渊边噬魂者手下的杀手穿的，面罩上画着一张哭脸，见过的人都说忘不掉。",
        {"刺杀PVE": "刺杀在大魔国的副本里穿它，对首领的背刺伤害加成最高。",
         "刺杀PVP": "刺杀与人交手时穿它，暴击伤害高，潜行出手的第一击常能打掉对方一半血。"}),
    ("轻甲", "逐风者"): (
        "逐风者甲是天山脚下的牧民猎手穿的，他们追着风雪打猎，甲片都用雪狼皮衬里。",
        {"通用PVE": "轻甲职业在六十级副本里穿它，移动速度加成让走位更灵活。",
         "通用PVP": "与人交手时它的韧性比同级轻甲都高，不容易被一套控死。",
         "通用战场": "战场上逐风者甲的荣誉加成最多，跑得又快，适合打游击。"}),
    ("轻甲", "无极"): (
        "无极甲的甲面上刻着太极图，是洛阳城的一位老拳师为影战弟子设计的，讲究以柔克刚。",
        {"影战战场": "影战在战场上冲阵时穿它，战场伤害和战场生命上限都很高。"}),
    ("轻甲", "龙剑"): (
        "龙剑甲是龙渊秘境里剑魂身边留下的遗甲，甲片上刻着剑纹，据说历代闯龙渊的剑客穿的都是它。",
        {"刺杀PVE": "刺杀在幻境关卡里穿它，暴击加成在紫色套装里也数得上。",
         "刺杀PVP": "刺杀与人交手时穿它，对玩家伤害的加成高，从潜行里出手很难被躲开。"}),
    ("轻甲", "凝光"): (
        "凝光甲出自龙渊的守渊老人，甲片是用渊底的寒冰凝成的，摸上去冰凉，在暗处会发出微光。",
        {"影战PVE": "影战在幻境关卡里穿它游走输出，冰抗和闪避都很高。",
         "影战PVP": "影战与人交手时穿它，被控之后挣脱的时间缩短一半。"}),
    ("轻甲", "暗香"): (
        "暗香甲是用雾林里迷雾花妖的花瓣织成的，穿在身上有一股淡淡的花香，久久不散。",
        {"通用PVE": "轻甲职业在雾林里穿它，花粉和迷香几乎不起作用。",
         "通用PVP": "与人交手时暗香甲的闪避最高，花香还会让近身的对手动作慢半拍。"}),
    ("轻甲", "惊鸿"): (
        "惊鸿甲的斗篷像一只展翅的白鸟，是幽冥古墓里陪葬的舞姬留下的，出土时依然洁白如新。",
        {"通用战场": "战场上轻甲职业穿着它，移动速度和战场伤害都加得很多。"}),

    ("皮甲", "苍狼"): (
        "苍狼皮甲用瓦岗郊野的狼皮鞣成，毛朝里缝，穿着又暖和又结实。",
        {"皮甲通用": "刚入门的药师和女乐穿它练级，精神加成让回蓝快一些。"}),
    ("皮甲", "猎鹰"): (
        "猎鹰皮甲是瓦岗猎户们的旧衣，肩上缝着鹰羽，据说能让人眼神更好。",
        {"皮甲通用": "皮甲职业二十五级时穿它，敏捷和闪避都加一点，打猎打怪两不误。"}),
    ("皮甲", "林语"): (
        "林语皮甲是扬州城外竹林里的一位隐士做的，他说穿上后能听懂林中鸟语。",
        {"皮甲通用": "女乐穿它弹琴时，法力上限加得多，一首曲子弹到底也不缺蓝。"}),
    ("皮甲", "翠竹"): (
        "翠竹皮甲的皮料用竹汁染成青绿色，是江南的药农上山采药时穿的，不招蚊虫。",
        {"皮甲通用": "药师穿它做任务最方便，三十级前后的治疗量也够用。"}),
    ("皮甲", "野火"): (
        "野火皮甲是金陵城外的猎户用被野火烧过的鹿皮做的，皮面焦黑，却格外柔韧。",
        {"皮甲通用": "三十五级的皮甲职业去挨沈法兴的火攻时穿它，火抗正好用得上。"}),
    ("皮甲", "山魈"): (
        "山魈皮甲的皮帽上缝着一张山魈脸，是苏州城外山里的猎户用来吓唬野兽的。",
        {"皮甲通用": "皮甲职业穿它过渡到四十级，敏捷和闪避都不错。"}),
    ("皮甲", "灵泉"): (
        "灵泉皮甲的皮料在圣泉里泡过七天，水灵被净化之后，守泉人用剩下的圣水鞣出了第一批皮甲。",
        {"药师PVE": "药师在副本里站在后排加血，灵泉皮甲的法力恢复让长时间的首领战不断蓝。",
         "药师PVP": "药师与人交手时最怕被打断，这套甲的韧性让读条不容易被控住。",
         "女乐PVE": "女乐在副本里边弹边奶，灵泉皮甲加的法力上限让她能多弹一曲群体回复。"}),
    ("皮甲", "霓裳"): (
        "霓裳皮甲是用龟兹王宫乐师们的舞衣改的，皮衣外罩着一层薄纱，舞动时如霓虹流转。",
        {"女乐PVE": "女乐在副本里穿它，群体回复的效果加成最多，治疗压力大的首领战少不了它。",
         "女乐PVP": "女乐与人交手时靠曲子控人，霓裳皮甲让她的控制持续得更久。",
         "女乐战场": "战场上女乐跟着大队走，霓裳皮甲的战场生命上限让她不至于一冲就倒。"}),
    ("皮甲", "百草"): (
        "百草皮甲的皮囊里分成一百个小格，每格装一味药草，是圣域神庙的药僧传下的。",
        {"药师PVE": "药师在副本里穿它，解毒和驱散的效果更强，打毒系的首领最合适。",
         "药师战场": "战场上药师背着百草皮囊跑来跑去，救人的速度快了一截。"}),
    ("皮甲", "青囊"): (
        "青囊皮甲的皮囊用青色的牛皮缝制，据说仿的是华佗装医书的那只青囊。",
        {"药师PVP": "药师与人交手时穿它，受到的伤害减免让对手很难一套打死他。",
         "女乐PVP": "女乐与人交手时穿它，控制抵抗让她不被对手打断曲子。"}),
    ("皮甲", "云裳羽"): (
        "云裳羽皮甲用阴山金雕的羽毛缀成披肩，轻得像一片云，是草原萨满们最珍贵的礼服。",
        {"通用PVE": "皮甲职业在副本里穿它，法力恢复和治疗效果都加得均衡。",
         "通用PVP": "与人交手时它的闪避最高，药师和女乐都能靠它躲开第一轮爆发。",
         "通用战场": "战场上云裳羽的荣誉获得加成，让皮甲职业最爱穿它刷战场。"}),
    ("皮甲", "回春"): (
        "回春皮甲是龟兹城的一位名医为自己做的，皮衣里缝着一层药棉，穿久了身上都带着药香。",
        {"药师PVE": "药师在六十级副本里穿它，单体治疗的加成最高，专门给坦克续命。",
         "药师PVP": "药师与人交手时穿它，生命恢复让他一边挨打一边回血。"}),
    ("皮甲", "天籁"): (
        "天籁皮甲的衣襟上缝着十二只小铃，风一吹就响，是千佛洞的老画工照着壁画上的飞天做的。",
        {"女乐PVE": "女乐在副本里穿它，曲子的持续时间更长，一首群体回复能管两轮首领技能。",
         "女乐PVP": "女乐与人交手时穿它，铃声会让对手的读条慢上半拍。"}),
    ("皮甲", "玲珑"): (
        "玲珑皮甲做工极细，一件皮衣由上百块小皮片拼成，是天山脚下的牧民妇女一针一线缝的。",
        {"通用PVE": "皮甲职业在六十级副本里穿它，法力上限和精神都加得很多，长战不慌。",
         "通用PVP": "与人交手时玲珑皮甲的韧性最好，治疗职业被集火时能多撑几秒。",
         "通用战场": "战场上玲珑皮甲的战场生命上限最高，皮甲职业跟着大队走也不怕被冲散。"}),
    ("皮甲", "妙手"): (
        "妙手皮甲是大魔国边境的一位游医穿的，他在战场上救过的人比杀过的人还多。",
        {"药师战场": "药师在战场上穿它，扶起倒地的队友时快上一半。"}),
    ("皮甲", "凤鸣"): (
        "凤鸣皮甲只在龙渊秘境的下层掉落，皮衣用白龙蜕下的龙皮鞣成，领口缀着一圈凤羽。"
        "相传龙母孵蛋的时候，总有一只凤鸟在巢外鸣叫，凤鸣皮甲就是为纪念它做的，穿上它弹琴，琴声里隐约有凤鸣。",
        {"女乐PVE": "女乐在幻境关卡里最需要它：群体回复的效果加成是所有皮甲里最高的，"
                  "龙渊下层那种一轮接一轮的群体伤害，有了它才奶得住。凑齐八件，群体回复还会多跳一次。",
         "女乐PVP": "女乐与人交手时穿它，控制曲的持续时间更长，韧性也高。"}),
    ("皮甲", "仙踪"): (
        "仙踪皮甲是雾林里那位墨家先贤留下的，他精通医术，晚年隐居雾林，皮甲上绣着他采药时走过的山路。",
        {"药师PVE": "药师在幻境关卡里穿它，治疗量和法力恢复都是紫色套装里最好的。",
         "药师PVP": "药师与人交手时穿它，被打断的读条能接着上次的进度继续。"}),
    ("皮甲", "霞光"): (
        "霞光皮甲的皮料染成朝霞般的红色，是刘黑闼的夫人留在黑塔里的旧衣。",
        {"通用PVE": "皮甲职业在幻境关卡里穿它，生命恢复和法力恢复都很均衡。",
         "通用战场": "战场上霞光皮甲颜色醒目，队友一眼就能找到治疗在哪。"}),
    ("皮甲", "游龙"): (
        "游龙皮甲的腰带做成一条游龙的样子，是幽冥古墓里陪葬的皮甲，出土时还是崭新的。",
        {"通用PVP": "皮甲职业与人交手时穿它，闪避和移动速度都高，打不过还跑得掉。"}),

    ("布甲", "清风"): (
        "清风布袍是洛阳书院的学子们穿的青衫，袖口绣着几缕清风，朴素雅致。",
        {"布甲通用": "刚入门的神法和魔道穿它练级，智力加成让法术伤害高一点。"}),
    ("布甲", "明月"): (
        "明月布袍的领口绣着一轮明月，是瓦岗寨军师的旧袍，据说他穿着它夜观天象。",
        {"布甲通用": "二十五级的布甲职业穿它，法力上限加得多，打怪不用总停下来打坐。"}),
    ("布甲", "紫霞"): (
        "紫霞布袍用扬州织造坊的紫色云锦裁成，阳光下泛着霞光。",
        {"布甲通用": "三十级的神法穿它去扬州一带刷怪，智力和精神都加得不少。"}),
    ("布甲", "星辰"): (
        "星辰布袍上绣着二十八宿，是琼花观的老道士们做法事时穿的，针脚极密。",
        {"布甲通用": "魔道穿它练级最合适，精神加成让他回蓝更快。"}),
    ("布甲", "灵犀"): (
        "灵犀布袍的衣带上系着一块犀角佩，据说能让人心思灵动，出自金陵城的一家老字号。",
        {"布甲通用": "三十五级的布甲职业打沈法兴时穿它，法力恢复的加成让长战不断蓝。"}),
    ("布甲", "碧落"): (
        "碧落布袍用太湖的碧色丝绸做成，穿在身上像披着一片湖水，是江南文人的雅好。",
        {"布甲通用": "布甲职业到四十级之前穿它，智力和精神都加得均衡。"}),
    ("布甲", "天机"): (
        "天机布袍出自圣域星台的观星者，袍上绣着一幅星图，懂行的人能从星图里看出下一场雨什么时候落。",
        {"神法PVE": "神法在副本里站在最后排读条，天机布袍的法术伤害加成让每一发冰火都更疼。",
         "神法PVP": "神法与人交手时最怕被近身，这套袍子的韧性让他被控后能马上闪开。",
         "魔道PVE": "魔道穿它在副本里放持续伤害，诅咒的持续时间比别的袍子长两秒。"}),
    ("布甲", "冥火尊"): (
        "冥火尊布袍是幽冥古墓里冥火鬼婆的师父留下的，袍角绣着一圈幽绿的火焰，在暗处会自己发光。"
        "传说他是一位魔道宗师，能用冥火烧掉人的魂魄，死后这件袍子一直被鬼婆供在灯前。袍子的里衬是用墓里的寿衣改的，穿久了手指总是冰凉。",
        {"魔道PVE": "魔道在副本里穿它，冥火类法术的伤害加成很高，打不怕火的首领也照样有效。",
         "魔道PVP": "魔道与人交手时穿它，吸取生命的效果更强，越打越有劲。",
         "魔道战场": "战场上魔道穿着它站在后排放冥火，荣誉来得最快。"}),
    ("布甲", "琉璃"): (
        "琉璃布袍上缀着几百颗琉璃珠，是西域胡商从极西之地带来的，阳光一照五光十色。",
        {"神法PVE": "神法在副本里穿它，法力上限高，打持久战不缺蓝。",
         "神法战场": "战场上神法穿它站在城墙上放法术，琉璃珠的反光还能晃住冲上来的敌人。"}),
    ("布甲", "太虚境"): (
        "太虚境布袍是圣域大祭司年轻时的道袍，袍上的云纹据说能让人心如止水。",
        {"通用PVE": "布甲职业在副本里穿它，法力恢复和智力都高，神法魔道都合适。",
         "通用PVP": "与人交手时太虚境的控制抵抗最高，布甲职业穿它不怕被连控。",
         "通用战场": "战场上太虚境的荣誉加成让布甲职业刷战场更快。"}),
    ("布甲", "九幽"): (
        "九幽布袍用血池边的黑蚕丝织成，摸上去冰凉，袍上绣的九道暗纹代表九幽地府。",
        {"魔道PVE": "魔道在大魔国的副本里穿它，暗属性伤害的加成最高，打魔王殿正合适。",
         "魔道PVP": "魔道与人交手时穿它，诅咒挂上之后对手受到的治疗减少一半。"}),
    ("布甲", "紫薇"): (
        "紫薇布袍上绣着紫微星，是天山冰宫里一位女道人留下的，袍子常年带着寒气。",
        {"神法PVE": "神法在六十级副本里穿它，冰系法术的伤害加成最高。",
         "神法PVP": "神法与人交手时穿它，冰冻控制的时间延长一秒。"}),
    ("布甲", "无量"): (
        "无量布袍是龟兹千佛洞的僧人用袈裟改成的，袍上的金线绣着一千尊小佛。",
        {"通用PVE": "布甲职业在六十级副本里穿它，法力上限和生命上限都高，不容易被首领秒掉。",
         "通用PVP": "与人交手时无量布袍的受玩家伤害减免最实在。",
         "通用战场": "战场上无量布袍的战场生命上限让布甲职业敢往前站一步。"}),
    ("布甲", "玄冥"): (
        "玄冥布袍用魔沼毒龙的皮衬里，外面罩着黑纱，远看像一团墨。",
        {"魔道战场": "魔道在战场上穿它，诅咒的范围扩大，一次能罩住一群人。"}),
    ("布甲", "天衍"): (
        "天衍布袍出自雾林遗愿的遗愿碑下，袍上绣的是墨家的推演之术，传说穿着它的人能算出敌人的下一招。",
        {"神法PVE": "神法在幻境关卡里穿它，法术伤害和法力恢复是紫色布甲里最高的。",
         "通用PVE": "魔道穿它也不亏，天衍布袍的智力加成对所有布甲职业都有用。",
         "神法PVP": "神法与人交手时穿它，读条被打断的几率减少一半。"}),
    ("布甲", "魔尊"): (
        "魔尊布袍是大魔国之主天魔尊的法袍，只在魔王殿里掉落，通体墨黑，袖口和衣摆绣着暗红的魔纹。"
        "传说天魔尊当年就是穿着它施放天魔解体，一袍之下无人生还。袍子的丝线里混着魔晶的粉末，夜里看去，魔纹像在缓缓流动。"
        "魔王殿外的商人说，这件袍子打一百次才掉一件，许多魔道弟子在魔王殿里守了整整一年才凑齐。",
        {"魔道PVE": "魔道在副本里穿它，暗属性法术的伤害加成是所有布甲里最高的，诅咒和吸取生命都更强，"
                  "打幻境关卡的最终首领也不在话下。凑齐八件之后，噬魂的读条缩短一秒，连放三发就是一轮爆发。",
         "魔道PVP": "魔道与人交手时穿它，诅咒的持续时间更长，对手很难驱散。"}),
    ("布甲", "星陨"): (
        "星陨布袍用星台上落下的陨铁抽成细丝织成，袍子沉甸甸的，却能挡住不少刀剑。",
        {"通用PVE": "布甲职业在幻境关卡里穿它，防御比一般布袍高，不怕被首领的范围技能波及。",
         "通用战场": "战场上星陨布袍的战场伤害加成高，布甲职业穿着它放法术更疼。"}),
    ("布甲", "梵音"): (
        "梵音布袍是龟兹乐神座下的僧人所穿，袍上绣满了经文，穿着它念诵时四周一片宁静。",
        {"通用PVP": "布甲职业与人交手时穿它，被沉默的时间缩短一半。"}),

    ("布甲", "天英"): (
        "天英布袍是新手村的裁缝给刚入门的弟子缝的，布料普通，袖口却绣着一颗小小的星。",
        {"布甲通用": "十五级的布甲职业穿过它，如今这一档的套装已经不再掉落了。"}),
    ("皮甲", "天都"): (
        "天都皮甲用新手村外的兔皮缝成，又软又轻。",
        {"皮甲通用": "十五级的皮甲职业曾经人手一套，现在只能在老玩家的仓库里见到。"}),
    ("轻甲", "天魔"): (
        "天魔轻甲的名字起得很大，其实只是几片薄铁鳞，是新手村的铁匠随手取的名。",
        {"轻甲通用": "十五级的轻甲职业穿过它，这一档的套装后来被取消了。"}),
    ("重甲", "天机"): (
        "这套天机重甲和布甲里的天机布袍同名，其实毫不相干，是新手村的老兵留下的旧铠。",
        {"重甲通用": "十五级的重甲职业曾靠它熬过新手期，现在已经打不到了。"}),
}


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
# What the pieces worn together add: first what the set's class lives on (a
# set every class of its type wears takes the type's own), then what its kind
# of fight asks for (the first band's sets take the rest of the type's).
CLASS_BONUS = {
    "巨阙": ["格挡", "生命上限"], "狂刀": ["攻击力", "暴击"], "剑客": ["命中", "暴击"], "影战": ["闪避", "攻击力"],
    "刺杀": ["暴击", "暴击伤害"], "药师": ["治疗效果", "法力恢复"], "女乐": ["群体治疗", "法力上限"],
    "神法": ["法术伤害", "法术暴击"], "魔道": ["法术伤害", "生命偷取"],
}
KIND_BONUS = {"PVE": ["对怪物伤害", "生命恢复"], "PVP": ["韧性", "受玩家伤害减免", "控制抵抗"],
              "战场": ["战场伤害", "荣誉获得", "战场生命上限"]}
TYPE_BONUS = {
    "板甲": ["体质", "格挡", "防御力", "生命上限"], "重甲": ["力量", "耐力", "防御力", "生命上限"],
    "轻甲": ["敏捷", "闪避", "命中", "暴击"], "皮甲": ["精神", "闪避", "法力上限", "生命恢复"],
    "布甲": ["智力", "精神", "法力上限", "法力恢复"],
}
# The stats a story may name, by the words it names them with, and the names
# they stand under on the sheet. Every piece carries its defence (防御力).
STAT_WORDS = {name: (name,) for names in (*STATS.values(), *CLASS_BONUS.values(), *KIND_BONUS.values(),
                                          *TYPE_BONUS.values(), ["防御力"]) for name in names}
STAT_WORDS.update({
    "防御": ("防御力",), "火抗": ("火抗性",), "冰抗": ("冰抗性",), "火冰双抗": ("火抗性", "冰抗性"),
    "吸血": ("生命偷取",), "吸取生命": ("生命偷取",), "对玩家伤害": ("对玩家伤害",), "伤害减免": ("受玩家伤害减免",),
    "群体回复": ("群体治疗",), "单体治疗": ("治疗效果",), "治疗量": ("治疗效果",), "荣誉": ("荣誉获得",),
    "移动速度": ("移动速度",), "攻城伤害": ("攻城伤害",), "攻击速度": ("攻击速度",), "流血伤害": ("流血伤害",),
    "背刺伤害": ("背刺伤害",), "暗属性伤害": ("暗属性伤害",), "暗属性法术": ("暗属性伤害",),
    "冰系法术": ("冰系伤害",), "冥火类法术": ("冥火伤害",),
})
STAT_WORD = re.compile("|".join(sorted(STAT_WORDS, key=len, reverse=True)))
# Who fights where, as the combos have it: only the tank stands in front of a boss.
TANK = "巨阙"
FRONT_ROW = re.compile("顶前|前排顶|副坦克|做坦克")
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
BOTTOM = 8  # from the last line's top edge plus LINE down to the sheet's lower edge
GAP = 6  # the space before each heading when a sheet is as tall as what it shows
GAPS = range(0, 13)  # the spaces a sheet of fixed height may take instead
TAIL = 12  # at most this much room is left unused at the foot of a sheet
# The armour window shows a sheet from x = 176, y = 8 in a client area 427 wide,
# so a sheet's first 251 columns are what the reader sees, and as many rows as
# the window's height rule leaves below y = 8. Everything drawn stays inside.
SHOWN_WIDTH = 251
IMAGE_TOP = 8


def shown_height(height):
    """The rows of a picture of this height that the armour window shows."""
    client = 620 if height > 550 else 550 if height > 500 else 490 if height > 430 else 440
    return client - IMAGE_TOP


class Sheet:
    """What one armour sheet shows, read from the table's keys that name it."""

    def __init__(self, name, type_caption, quality, level, uses):
        self.name, self.type_caption, self.quality, self.level, self.uses = name, type_caption, quality, level, uses

    @classmethod
    def of(cls, sets):
        first = sets[0]
        uses = list(dict.fromkeys(s.use for s in sets))
        return cls(first.name, first.type_caption, first.quality, first.level, uses)

    def named_stats(self):
        """The stats that the set's story and its uses' texts name, in the order named."""
        story, uses = TEXTS[self.type_caption, self.name]
        text = story + "".join(uses[use] for use in self.uses)
        return list(dict.fromkeys(stat for word in STAT_WORD.findall(text) for stat in STAT_WORDS[word]))

    def sentences(self):
        """The 说明: the set's story, then what it does for each of the sheet's uses, sentence by sentence."""
        story, uses = TEXTS[self.type_caption, self.name]
        text = story + "".join(uses[use] for use in self.uses)
        return [sentence + "。" for sentence in text.split("。") if sentence]

    def pieces(self):
        """How many pieces the set has: more at higher levels, all eight for a purple set."""
        if self.quality == "紫":
            return 8
        if (self.type_caption, self.name) in PIECE_COUNTS:
            return PIECE_COUNTS[self.type_caption, self.name]
        low, high = (3, 5) if self.level <= 35 else (5, 7) if self.level <= 55 else (6, 8)
        return seeded("arm-pieces", self.type_caption, self.name).randint(low, high)

    def bonus_names(self):
        """What the pieces worn together add, the stats the story names and no piece carries first."""
        use = self.uses[0]
        kind = next((k for k in KIND_BONUS if use.endswith(k)), None)
        own = TYPE_BONUS[self.type_caption]
        names = own if kind is None else CLASS_BONUS.get(use[:-len(kind)], own[:2]) + KIND_BONUS[kind]
        named = [stat for stat in self.named_stats() if stat not in STATS[self.type_caption] and stat != "防御力"]
        return named + [name for name in names if name not in named]

    def piece_stats(self):
        """The stats the story names that pieces carry, one piece each from the first."""
        return [stat for stat in self.named_stats() if stat in STATS[self.type_caption]]


def scaled(stat, value):
    """Caps (生命上限, 法力上限) count in larger numbers than other stats."""
    return value * 12 if stat.endswith("上限") else value


def piece_line(rng, sheet, piece, named):
    quality = 1.35 if sheet.quality == "紫" else 1.0
    defence = int((sheet.level * 1.6 + rng.randint(4, 12)) * quality)
    stat = named or rng.choice(STATS[sheet.type_caption])
    value = scaled(stat, int((sheet.level / 5 + rng.randint(2, 6)) * quality))
    return f"{sheet.name}{piece}", f"防御+{defence}", f"{stat}+{value}"


class Layout:
    """A sheet's lines, as (text, colour, indent, attributes...), and how it is spaced:
    every piece with its attributes, the bonuses by the number of pieces worn,
    and the 说明 wrapped to the sheet's width."""

    def __init__(self, sheet, width, count, sentences):
        width = min(width, SHOWN_WIDTH)
        rng = seeded("arm-sheet-lines", sheet.name, sheet.type_caption, *sheet.uses)
        named = sheet.piece_stats()
        assert len(named) <= count, (sheet.name, named)
        pieces = [piece_line(rng, sheet, piece, named[i] if i < len(named) else None)
                  for i, piece in enumerate(PIECES[sheet.type_caption])]
        bases = [rng.randint(2, 12) for _ in range(8)]
        self.sentences = sentences
        self.lines = [(f"需要等级：{sheet.level}    类型：{sheet.type_caption}", "text", 0),
                      ("用途：" + "、".join(sheet.uses), "text", 0),
                      (f"【套装部件】（{count}件）", "gold", 0)]
        self.lines += [(name, sheet.quality, 6, defence, stat) for name, defence, stat in pieces[:count]]
        self.lines.append(("【套装属性】", "gold", 0))
        # each stat the worn pieces add grows with their number
        names = sheet.bonus_names()
        self.bonuses = [(n, names[(n - 2) % len(names)]) for n in range(2, count + 1)]
        self.bonuses = [(n, name, scaled(name, bases[names.index(name)] * n)) for n, name in self.bonuses]
        self.lines += [(f"({n})件：{name}+{value}", "green", 6) for n, name, value in self.bonuses]
        self.count = count
        self.stats = {"防御力"} | {stat.split("+")[0] for _, _, stat in pieces[:count]} | {b[1] for b in self.bonuses}
        if sentences:
            self.lines.append(("【说明】", "gold", 0))
            self.lines += [(part, "dim", 6) for part in wrap("".join(sentences), font(SONG, 12), width - 30)]
        self.headings = sum(1 for line in self.lines if line[1] == "gold")

    def height(self, gap):
        return TOP + len(self.lines) * LINE + self.headings * gap + BOTTOM

    def spaced(self, height):
        """The gap before each heading that fills a sheet of this height, and the room left below."""
        gap = max((g for g in GAPS if self.height(g) <= height), default=None)
        return (None, None) if gap is None else (gap, height - self.height(gap))


def sized(sheet, width):
    """A sheet's layout and height when the sheet is as tall as what it shows: the
    whole set and its whole 说明. A height whose lowest rows the window would not
    show becomes the next height it shows in full, the headings spaced further apart."""
    layout = Layout(sheet, width, sheet.pieces(), sheet.sentences())
    height = layout.height(GAP)
    if height > shown_height(height):
        height = 501 if height <= 500 else 551
    assert 200 <= height <= 623 and layout.height(GAP) <= shown_height(height), (sheet.name, height)
    return layout, height


def fitted(sheet, width, height):
    """For a sheet of fixed height: the most it can show within the rows the window
    shows beside all of the set's pieces: whole sentences of the 说明, in their order."""
    room = min(height, shown_height(height))
    sentences = sheet.sentences()
    best = None
    for mask in range(1 << len(sentences)):
        chosen = [s for i, s in enumerate(sentences) if mask >> i & 1]
        layout = Layout(sheet, width, sheet.pieces(), chosen)
        gap, left = layout.spaced(room)
        if gap is None or left > TAIL:
            continue
        score = (sum(map(len, chosen)), -left)
        if best is None or score > best[0]:
            best = (score, layout)
    assert best, (sheet.name, height)
    return best[1], room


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


def draw_sheet(sheet, layout, width, height, room, rng):
    """The sheet drawn in the part the window shows, room rows of min(width, 251)
    columns; the rest of the picture is the bare background."""
    palette = PALETTES[rng.randrange(len(PALETTES))]
    shown = (min(width, SHOWN_WIDTH), room)
    w, h = shown
    base = paper((width, height), COLOURS["bg"], rng, grain=18, blotches=0)
    face = paper(shown, COLOURS["bg"], rng, grain=18, blotches=24)
    pen = Pen(face, rng, COLOURS["frame"], 1, 0.3)
    # a faint wash of the set's colour behind the title
    mask = Image.new("L", shown, 0)
    ImageDraw.Draw(mask).rectangle([0, 0, w, TOP], fill=70)
    pen.wash(mask, palette[1], 8)
    d = pen.d
    d.rectangle([0, 0, w - 1, h - 1], outline=COLOURS["frame"], width=2)
    d.rectangle([4, 4, w - 5, h - 5], outline=COLOURS["rule"], width=1)
    for x, y in ((4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5)):
        d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=COLOURS["frame"])
    emblem(pen, sheet, 10, 9, 38, palette)
    d.text((56, 14), f"{sheet.name}套装", font=font(HEI, 16), fill=COLOURS[sheet.quality])
    d.text((56, 34), f"{'紫色' if sheet.quality == '紫' else '蓝色'}品质 · {sheet.type_caption}", font=font(SONG, 12),
           fill=COLOURS["dim"])
    d.line([(10, TOP - 6), (w - 11, TOP - 6)], fill=COLOURS["rule"], width=1)
    right = w - 12
    gap, left = layout.spaced(room)
    assert left <= TAIL, (sheet.name, left)
    body = font(SONG, 12)
    # the pieces' attributes in two columns: defence after the longest name, the attribute flush right
    column = 18 + max(body.getlength(line[0]) for line in layout.lines if len(line) == 5) + 8
    y = TOP
    for text, colour, indent, *attributes in layout.lines:
        if colour == "gold" and y > TOP:
            y += gap
        assert 12 + indent + body.getlength(text) <= right, (sheet.name, text)
        d.text((12 + indent, y), text, font=body, fill=COLOURS[colour])
        if attributes:
            defence, stat = attributes
            assert column + body.getlength(defence) + 6 <= right - body.getlength(stat), (sheet.name, text)
            d.text((column, y), defence, font=body, fill=COLOURS["dim"])
            d.text((right, y), stat, font=body, fill=COLOURS["text"], anchor="ra")
        y += LINE
    assert y + BOTTOM + left == room, (sheet.name, y, room)
    base.paste(face, (0, 0))
    return base


def check_sheet(name, sheet, layout):
    """A sheet shows every piece of its set, bonuses that grow with the pieces worn,
    every stat its story names, and its classes in the places the combos give them."""
    assert layout.count == sheet.pieces(), (name, layout.count)
    best = {}
    for _, stat, value in layout.bonuses:
        assert value > best.get(stat, 0), (name, stat, value)
        best[stat] = value
    missing = set(sheet.named_stats()) - layout.stats
    assert not missing, (name, missing)
    _, uses = TEXTS[sheet.type_caption, sheet.name]
    for use in sheet.uses:
        assert use.startswith(TANK) or use.startswith("板甲") or not FRONT_ROW.search(uses[use]), (name, use)


def sheet_width(name, rng):
    return PINNED_WIDTHS.get(name, rng.randint(219, 269))


def write_pictures(sheets):
    folder = out_root() / "data/jpg"
    for old in folder.glob("*.jpg"):
        if old.name.split("_")[0] in ("BAN", "ZHONG", "QING", "PI", "BU"):
            old.unlink()
    rng = seeded("arm-sheets")
    entries = [(name, Sheet.of(sets)) for name, sets in sheets.items()]
    entries += [(name, Sheet(set_name, caption, quality, level, [use]))
                for name, set_name, caption, quality, level, use in UNNAMED]
    shown = []
    for name, sheet in entries:
        width = sheet_width(name, rng)
        if name in PINNED_HEIGHTS:
            height = PINNED_HEIGHTS[name]
            layout, room = fitted(sheet, width, height)
        else:
            layout, height = sized(sheet, width)
            room = height
            assert layout.sentences == sheet.sentences(), name
        check_sheet(name, sheet, layout)
        img = draw_sheet(sheet, layout, width, height, room, seeded("arm-sheet", name))
        write_bytes(f"data/jpg/{name}.jpg", jpeg_bytes(img, JPEG_QUALITY))
        shown.append("".join(layout.sentences))
    # No sentence of the sets' stories stands on more than three sheets.
    check_prose(shown, 3)
    every = [story + "".join(uses.values()) for story, uses in TEXTS.values()]
    check_classes(every)
    check_places(every)


def generate(root):
    with writing_to(root):
        named = write_tables()
        assert len(named) == 147, len(named)
        assert not {n for n, *_ in UNNAMED} & named.keys()
        assert (PINNED_HEIGHTS.keys() | PINNED_WIDTHS.keys()) <= named.keys()
        write_pictures(named)


if __name__ == "__main__":
    generate(SOURCE)
