#!/usr/bin/python3
"""Writes the card window's content: the card table data/ini/CARD.ini and one
card face per card (plus the card back DEFAULT) as data/jpg/<NAME>.jpg.

A face shows the card's creature or item drawn in ink and wash in its own
surroundings, its name, the category banner and the attributes that the
table below gives it. A set card shows the members of its set together.
"""
import math

from PIL import Image, ImageDraw, ImageFilter

from gen_common import HEI, SONG, SOURCE, Pen, font, jpeg_bytes, mix, paper, seeded, shade, write_bytes, write_text, writing_to
from gen_text import wrap
from gen_world import check_classes, check_places

WIDTH, HEIGHT = 313, 411
TABLE_BYTES = 1406
JPEG_QUALITY = 93
ART = (22, 58, WIDTH - 22, 250)  # the picture box

INK = (40, 30, 26)

# Single cards: (name, picture, figure, surroundings, attributes).
WHITE_CARDS = [
    ("僵尸", "jiangshi", dict(kind="humanoid", skin=(150, 170, 130), robe=(60, 70, 110), hat="official",
                            arms="forward", talisman=True), "night", ["体质 +6", "中毒抗性 +5%"]),
    ("骷髅兵", "kuloubing", dict(kind="humanoid", skeleton=True, weapon="sword", shield=True), "cave",
     ["力量 +5", "物理防御 +12"]),
    ("野狼", "yelang", dict(kind="beast", body=(128, 120, 112), head="wolf", tail="bushy"), "forest",
     ["敏捷 +6", "闪避 +10"]),
    ("毒蜘蛛", "duzhizhu", dict(kind="bug", body=(60, 50, 60), legs=8, mark=(200, 40, 40), web=True), "cave",
     ["命中 +8", "攻击附带毒伤 6"]),
    ("山贼", "shanzei", dict(kind="humanoid", skin=(206, 160, 120), robe=(120, 90, 60), hat="headband",
                           weapon="blade", beard=True), "forest", ["力量 +4", "敏捷 +3"]),
    ("树妖", "shuyao", dict(kind="tree", bark=(110, 84, 56), leaves=(90, 130, 60)), "forest",
     ["体质 +5", "生命恢复 +3"]),
    ("石像鬼", "shixianggui", dict(kind="flyer", body=(150, 148, 140), wings="bat", horns=True, crouch=True), "night",
     ["物理防御 +16", "魔法防御 +6"]),
    ("吸血蝙蝠", "xixuebianfu", dict(kind="flyer", body=(70, 50, 70), wings="bat", eyes=(230, 40, 40)), "night",
     ["生命偷取 +1%", "敏捷 +3"]),
    ("狐妖", "huyao", dict(kind="humanoid", skin=(246, 222, 204), robe=(220, 120, 140), ears="fox", hair=(230, 150, 70),
                         female=True, tails=3), "night", ["智力 +6", "魅惑抗性 +5%"]),
    ("巨蟒", "jumang", dict(kind="snake", body=(90, 130, 70), belly=(210, 200, 130)), "forest",
     ["体质 +4", "力量 +4"]),
    ("野猪", "yezhu", dict(kind="beast", body=(96, 70, 56), head="boar", tail="thin"), "field",
     ["体质 +5", "物理攻击 +8"]),
    ("稻草人", "daocaoren", dict(kind="scarecrow"), "field", ["命中 +6", "闪避 +6"]),
    ("水鬼", "shuigui", dict(kind="ghost", body=(120, 170, 170), hair=True, drip=True), "water",
     ["法力上限 +40", "水抗性 +8%"]),
    ("火蜥蜴", "huoxiyi", dict(kind="lizard", body=(200, 80, 40), flames=True), "lava",
     ["火抗性 +10%", "物理攻击 +6"]),
    ("冰原狼", "bingyuanlang", dict(kind="beast", body=(200, 220, 236), head="wolf", tail="bushy", frost=True), "snow",
     ["冰抗性 +10%", "敏捷 +4"]),
    ("铁甲虫", "tiejiachong", dict(kind="bug", body=(90, 100, 110), legs=6, shell=True, horn=True), "desert",
     ["物理防御 +20", "移动速度 -2%"]),
    ("食人花", "shirenhua", dict(kind="flower", petals=(200, 50, 70), stem=(70, 130, 60)), "forest",
     ["智力 +4", "生命恢复 +4"]),
    ("黑熊怪", "heixiongguai", dict(kind="bear", body=(50, 44, 44)), "forest", ["力量 +7", "体质 +3"]),
    ("蝎子精", "xiezijing", dict(kind="bug", body=(150, 90, 50), legs=8, claws=True, stinger=True), "desert",
     ["力量 +4", "攻击附带毒伤 8"]),
    ("蜈蚣精", "wugongjing", dict(kind="centipede", body=(150, 50, 40)), "cave", ["敏捷 +5", "中毒抗性 +8%"]),
    ("蟾蜍精", "chanchujing", dict(kind="toad", body=(110, 130, 70)), "water", ["体质 +6", "中毒抗性 +6%"]),
    ("幽灵", "youling", dict(kind="ghost", body=(220, 226, 240)), "night", ["魔法防御 +14", "闪避 +4"]),
    ("沙虫", "shachong", dict(kind="sandworm", body=(190, 150, 100)), "desert", ["体质 +7", "土抗性 +8%"]),
    ("雪怪", "xueguai", dict(kind="bear", body=(236, 240, 246), yeti=True), "snow", ["体质 +6", "冰抗性 +8%"]),
    ("蛮牛", "manniu", dict(kind="beast", body=(110, 74, 50), head="bull", tail="thin"), "field",
     ["力量 +8", "负重 +20"]),
    ("鬼火", "guihuo", dict(kind="wisp", flame=(110, 200, 230)), "night", ["智力 +5", "法力恢复 +2"]),
    ("夜叉", "yecha", dict(kind="humanoid", skin=(70, 110, 150), robe=(90, 40, 40), hat="wild", weapon="trident",
                         fangs=True), "lava", ["力量 +6", "暴击 +1%"]),
    ("牛头", "niutou", dict(kind="humanoid", skin=(110, 70, 50), robe=(60, 50, 50), hat="ox", weapon="fork"), "hell",
     ["力量 +7", "物理防御 +8"]),
    ("马面", "mamian", dict(kind="humanoid", skin=(150, 120, 96), robe=(60, 50, 50), hat="horse", weapon="spear"),
     "hell", ["敏捷 +7", "命中 +6"]),
    ("黑无常", "heiwuchang", dict(kind="humanoid", skin=(90, 90, 96), robe=(30, 30, 34), hat="tall_black",
                                weapon="chain", tongue=False), "hell", ["力量 +5", "魔法防御 +8"]),
    ("白无常", "baiwuchang", dict(kind="humanoid", skin=(236, 236, 236), robe=(240, 240, 236), hat="tall_white",
                                weapon="fan", tongue=True), "hell", ["智力 +5", "闪避 +8"]),
    ("花精", "huajing", dict(kind="humanoid", skin=(250, 228, 214), robe=(240, 170, 200), hair=(120, 60, 40),
                           female=True, flowers=True, wings="fairy"), "forest", ["智力 +4", "法力上限 +60"]),
    ("狼人", "langren", dict(kind="humanoid", skin=(110, 100, 96), robe=(90, 70, 50), hat="wolf", claws=True),
     "night", ["力量 +5", "暴击 +1%"]),
    ("四苦-生", "sikusheng", dict(kind="humanoid", skin=(250, 220, 200), robe=(230, 200, 150), child=True,
                               halo=(250, 236, 160)), "temple", ["体质 +3", "生命恢复 +3"]),
    ("四苦-老", "sikulao", dict(kind="humanoid", skin=(220, 190, 160), robe=(150, 140, 120), beard="white",
                             weapon="cane", bent=True), "temple", ["精神 +4", "法力恢复 +2"]),
    ("四苦-病", "sikubing", dict(kind="humanoid", skin=(190, 200, 150), robe=(130, 150, 120), bent=True,
                              sick=True), "temple", ["中毒抗性 +6%", "体质 +2"]),
    ("四苦-死", "sikusi", dict(kind="humanoid", skeleton=True, robe=(50, 44, 50), hood=True, weapon="scythe"),
     "temple", ["暴击 +2%", "魔法防御 +6"]),
    ("心魔使徒·贪", "xinmoshitutan", dict(kind="humanoid", skin=(200, 170, 150), robe=(190, 150, 40), hood=True,
                                      symbol="coin"), "void", ["智力 +3", "金钱获得 +3%"]),
    ("心魔使徒·嗔", "xinmoshituchen", dict(kind="humanoid", skin=(200, 150, 130), robe=(170, 40, 40), hood=True,
                                       symbol="flame"), "void", ["力量 +3", "暴击 +1%"]),
    ("心魔使徒·痴", "xinmoshituchi", dict(kind="humanoid", skin=(200, 180, 200), robe=(110, 60, 150), hood=True,
                                      symbol="spiral"), "void", ["精神 +3", "魅惑抗性 +6%"]),
]

# Sets: (name, picture, members, surroundings, bonus lines).
WHITE_SETS = [
    ("四苦套组", "sikutaozu", ["四苦-生", "四苦-老", "四苦-病", "四苦-死"], "temple", ["生命上限 +8%", "受到伤害 -3%"]),
    ("心魔套组", "xinmotaozu", ["心魔使徒·贪", "心魔使徒·嗔", "心魔使徒·痴"], "void", ["魔法攻击 +6%", "暴击 +2%"]),
    ("无常套组", "wuchangtaozu", ["黑无常", "白无常"], "hell", ["命中 +15", "闪避 +15"]),
    ("冥府套组", "mingfutaozu", ["牛头", "马面", "夜叉"], "hell", ["物理攻击 +5%", "物理防御 +40"]),
    ("五毒套组", "wudutaozu", ["毒蜘蛛", "蝎子精", "蜈蚣精", "蟾蜍精", "巨蟒"], "cave", ["中毒抗性 +20%", "攻击附带毒伤 30"]),
    ("亡灵套组", "wanglingtaozu", ["僵尸", "骷髅兵", "幽灵", "鬼火"], "night", ["魔法防御 +50", "生命恢复 +6"]),
    ("妖灵套组", "yaolingtaozu", ["狐妖", "树妖", "花精", "食人花"], "forest", ["智力 +6", "法力上限 +120"]),
    ("野兽套组", "yeshoutaozu", ["野狼", "野猪", "蛮牛", "黑熊怪"], "field", ["力量 +6", "体质 +4"]),
    ("冰火套组", "binghuotaozu", ["火蜥蜴", "冰原狼", "雪怪"], "snow", ["冰火抗性 +15%", "移动速度 +5%"]),
    ("荒野套组", "huangyetaozu", ["山贼", "稻草人", "沙虫", "铁甲虫"], "desert", ["敏捷 +6", "负重 +50"]),
]

GREEN_CARDS = [
    ("童山守卫", "tongshanshouwei", dict(kind="humanoid", skin=(200, 160, 120), robe=(170, 110, 60), hat="helmet",
                                     armour=(190, 130, 70), weapon="halberd"), "cave", ["物理防御 +60", "体质 +12"]),
    ("赤炎魔将", "chiyanmojiang", dict(kind="humanoid", skin=(200, 70, 50), robe=(120, 30, 30), hat="horns",
                                   armour=(90, 40, 40), weapon="blade", aura=(250, 120, 40)), "lava",
     ["物理攻击 +60", "火抗性 +15%"]),
    ("寒冰女王", "hanbingnvwang", dict(kind="humanoid", skin=(230, 240, 250), robe=(140, 190, 230), hair=(220, 236, 250),
                                   female=True, hat="crown", weapon="staff", aura=(190, 230, 250)), "snow",
     ["魔法攻击 +60", "冰抗性 +15%"]),
    ("鬼面将军", "guimianjiangjun", dict(kind="humanoid", skin=(60, 60, 70), robe=(60, 40, 60), hat="mask",
                                     armour=(70, 70, 90), weapon="spear"), "hell", ["物理攻击 +45", "暴击 +3%"]),
    ("千年树妖", "qiannianshuyao", dict(kind="tree", bark=(90, 70, 50), leaves=(60, 110, 50), old=True), "forest",
     ["生命上限 +400", "生命恢复 +12"]),
    ("血蝠王", "xuefuwang", dict(kind="flyer", body=(120, 30, 40), wings="bat", eyes=(250, 220, 60), crown=True),
     "night", ["生命偷取 +3%", "敏捷 +12"]),
    ("黄沙巨灵", "huangshajuling", dict(kind="giant", body=(200, 160, 100)), "desert", ["体质 +20", "土抗性 +15%"]),
    ("幽冥判官", "youmingpanguan", dict(kind="humanoid", skin=(200, 90, 70), robe=(40, 60, 40), hat="judge",
                                    weapon="brush", beard=True, book=True), "hell", ["魔法攻击 +45", "命中 +30"]),
    ("金甲神将", "jinjiashenjiang", dict(kind="humanoid", skin=(230, 190, 150), robe=(160, 40, 40), hat="helmet",
                                     armour=(220, 180, 60), weapon="mace", halo=(250, 230, 140)), "temple",
     ["物理防御 +80", "物理攻击 +30"]),
    ("玉面狐王", "yumianhuwang", dict(kind="humanoid", skin=(250, 236, 226), robe=(250, 250, 250), ears="fox",
                                  hair=(240, 240, 240), female=True, tails=5, hat="crown"), "night",
     ["魔法攻击 +50", "闪避 +40"]),
    ("雷鸣兽", "leimingshou", dict(kind="beast", body=(70, 80, 130), head="bull", tail="bushy", lightning=True),
     "storm", ["物理攻击 +40", "雷抗性 +15%"]),
    ("噬魂魔君", "shihunmojun", dict(kind="humanoid", skin=(120, 70, 140), robe=(40, 20, 50), hat="horns",
                                 armour=(60, 30, 70), aura=(170, 80, 220), weapon="orb", cape=True), "void",
     ["魔法攻击 +70", "法力上限 +300"]),
]

GREEN_SETS = [
    ("将军套组", "jiangjuntaozu", ["鬼面将军", "金甲神将", "赤炎魔将"], "hell", ["物理攻击 +10%", "暴击伤害 +15%"]),
    ("妖王套组", "yaowangtaozu", ["玉面狐王", "血蝠王", "千年树妖"], "night", ["生命偷取 +3%", "闪避 +40"]),
    ("冥王套组", "mingwangtaozu", ["幽冥判官", "噬魂魔君"], "void", ["魔法攻击 +10%", "法力恢复 +12"]),
    ("元素套组", "yuansutaozu", ["寒冰女王", "雷鸣兽", "黄沙巨灵"], "storm", ["全抗性 +12%", "生命上限 +300"]),
]

# Where each creature is met, the guide's one line on it.
LORE = {
    "僵尸": "夜探皇陵的墓道里成群出没，怕阳光。", "骷髅兵": "瓦岗后山的旧矿洞中持刀巡守。",
    "野狼": "瓦岗郊野成群游荡，黄昏时最凶。", "毒蜘蛛": "洞穴深处结网，咬伤会中毒。",
    "山贼": "押镖路上拦路劫财，常三五成群。", "树妖": "雾林中千年老树所化，会缠住过路人。",
    "石像鬼": "皇陵神道两旁的石像，入夜便会活过来。", "吸血蝙蝠": "倒挂在洞顶，闻到血腥味就扑下来。",
    "狐妖": "扬州城外化作美人，专迷过路书生。", "巨蟒": "太湖芦苇荡里潜伏，能一口吞下小船。",
    "野猪": "中原田野里的常客，冲撞起来势不可挡。", "稻草人": "荒田里被怨气附身，会挥着破镰刀追人。",
    "水鬼": "运河码头的水下冤魂，拉人落水。", "火蜥蜴": "火焰山熔岩边生活，背上常燃着火焰。",
    "冰原狼": "句注山雪原上的狼群，毛色如雪。", "铁甲虫": "西域沙地里的甲虫，外壳刀枪难入。",
    "食人花": "雾林深处开得最艳的花，闻香者难逃。", "黑熊怪": "童山矿洞的霸主，力大无穷。",
    "蝎子精": "沙洲古城里修炼成精，尾钩剧毒。", "蜈蚣精": "幽冥古墓里的百足之虫，行走极快。",
    "蟾蜍精": "口含金钱的老蟾，守在黑水河畔。", "幽灵": "楼兰遗址的亡魂，飘忽不定。",
    "沙虫": "鸣沙山下的巨虫，听到脚步声才破沙而出。", "雪怪": "雁门关外雪山上的巨兽，极少现身。",
    "蛮牛": "铁勒草原上的野牛，发怒时连马车都撞翻。", "鬼火": "北邙山坟地里飘荡的磷火。",
    "夜叉": "魔国边陲的恶鬼，手持三股叉。", "牛头": "冥府的勾魂差役，与马面形影不离。",
    "马面": "冥府的勾魂差役，脚程最快。", "黑无常": "帽写“天下太平”，锁链专锁恶人魂魄。",
    "白无常": "帽写“一见生财”，手摇纸扇，笑里藏刀。", "花精": "瘦西湖畔花丛中的小精灵。",
    "狼人": "月圆之夜在狼山化身为狼。", "四苦-生": "四苦之一，初生之苦。",
    "四苦-老": "四苦之一，衰老之苦。", "四苦-病": "四苦之一，病痛之苦。", "四苦-死": "四苦之一，死别之苦。",
    "心魔使徒·贪": "心魔三使之一，以贪念诱人。", "心魔使徒·嗔": "心魔三使之一，以怒火惑人。",
    "心魔使徒·痴": "心魔三使之一，以痴妄困人。",
    "童山守卫": "童山矿洞的守门人，身披铜甲。", "赤炎魔将": "大魔国的先锋大将，所到之处烈焰焚城。",
    "寒冰女王": "天山冰宫之主，一怒冰封千里。", "鬼面将军": "戴青铜鬼面的将军，从不以真面目示人。",
    "千年树妖": "雾林遗愿的林中之王，根须遍布整片森林。", "血蝠王": "吸血蝙蝠之王，只在血月之夜出巢。",
    "黄沙巨灵": "西域风沙凝成的巨人，散而复聚。", "幽冥判官": "执笔掌簿，判人生死。",
    "金甲神将": "南天门的守将，金甲护身。", "玉面狐王": "群狐之王，修炼五百年方得五尾。",
    "雷鸣兽": "雷雨夜在草原上奔走，蹄声如雷。", "噬魂魔君": "大魔国的魔君，以吞噬魂魄为乐。",
}

TRANSFORM = ("九尾妖狐", "jiuweiyaohu", dict(kind="beast", body=(240, 236, 230), head="fox", tail="nine",
                                          aura=(240, 160, 200)), "night")

# Frame colours by rarity: outer, inner, banner.
WHITE_LOOK = ((196, 196, 190), (238, 236, 228), (92, 92, 96))
GREEN_LOOK = ((58, 140, 64), (222, 240, 214), (28, 86, 38))
PURPLE_LOOK = ((126, 62, 160), (234, 220, 244), (70, 26, 100))

# Surroundings: sky top, sky bottom, ground.
SCENERY = {
    "night": ((30, 34, 70), (90, 90, 130), (60, 64, 70)), "cave": ((50, 44, 40), (100, 90, 80), (80, 70, 60)),
    "forest": ((120, 170, 150), (200, 220, 190), (90, 120, 70)), "field": ((150, 190, 230), (230, 230, 210), (170, 160, 90)),
    "water": ((70, 110, 130), (150, 180, 180), (60, 110, 130)), "lava": ((60, 20, 20), (170, 70, 40), (80, 30, 24)),
    "snow": ((150, 180, 210), (230, 240, 246), (236, 240, 246)), "desert": ((220, 190, 140), (246, 226, 180), (220, 180, 120)),
    "hell": ((40, 20, 30), (110, 50, 50), (60, 40, 40)), "temple": ((200, 180, 140), (246, 232, 200), (170, 150, 120)),
    "void": ((30, 14, 40), (100, 60, 120), (50, 30, 60)), "storm": ((40, 50, 80), (120, 130, 160), (80, 80, 90)),
}


# ---- the table ----------------------------------------------------------------

def sections():
    """The table as (section, [(card, picture, kind, lines, draw)]) in file order."""
    figures = {name: (look, scene) for name, _, look, scene, _ in WHITE_CARDS + GREEN_CARDS}

    def single(name, picture, look, scene, stats, kind):
        lines = ["属性：" + "，".join(stats), "图鉴：" + LORE[name]]
        return (name, picture, kind, lines, lambda art: draw_single(art, look, scene))

    def card_set(name, picture, members, scene, bonus, kind):
        lines = ["组合：" + "、".join(members), "集齐效果：" + "，".join(bonus)]
        return (name, picture, kind, lines, lambda art: draw_group(art, [figures[m][0] for m in members], scene))

    name, picture, look, scene = TRANSFORM
    transform = (name, picture, "紫色变身卡片",
                 ["变身：使用后化身为九尾妖狐，持续30分钟", "属性：物理攻击 +15%，移动速度 +20%",
                  "说明：变身期间可使用狐火技能，受到攻击不会解除变身"],
                 lambda art: draw_single(art, look, scene))
    return [
        ("白色卡片属性", [single(*c, "白色卡片") for c in WHITE_CARDS]),
        ("白色卡片套组合效果", [card_set(*s, "白色卡片套组") for s in WHITE_SETS]),
        ("绿色卡片属性", [single(*c, "绿色卡片") for c in GREEN_CARDS]),
        ("绿色卡片套组合效果", [card_set(*s, "绿色卡片套组") for s in GREEN_SETS]),
        ("紫色变身卡片属性", [transform]),
    ]


def write_table(table):
    lines = []
    for index, (section, cards) in enumerate(table):
        if index:
            lines.append("")
        lines.append(f"[{section}]")
        lines += [f"{card[0]}={card[1]}" for card in cards]
    data = write_text("data/ini/CARD.ini", lines, True)
    assert len(data) == TABLE_BYTES, len(data)


# ---- the pen ------------------------------------------------------------------

class Art(Pen):
    """The picture box being drawn."""

    def __init__(self, name, size):
        super().__init__(Image.new("RGB", size), seeded("card", name), INK, 2, 0.8)
        self.size = size

    def glow(self, cx, cy, r, colour, alpha=150):
        mask = Image.new("L", self.size, 0)
        ImageDraw.Draw(mask).ellipse([cx - r, cy - r, cx + r, cy + r], fill=alpha)
        self.wash(mask, colour, r / 3)


def backdrop(art, scene):
    top, bottom, ground = SCENERY[scene]
    w, h = art.size
    for y in range(h):
        art.d.line([(0, y), (w, y)], fill=mix(top, bottom, y / h))
    horizon = h * 0.72
    rng = art.rng
    if scene in ("night", "void", "hell"):
        art.d.ellipse([w - 70, 14, w - 34, 50], fill=(240, 230, 190) if scene == "night" else (200, 80, 80))
        for _ in range(30):
            x, y = rng.uniform(0, w), rng.uniform(0, horizon * 0.6)
            art.d.point((x, y), fill=(230, 230, 240))
    if scene in ("forest", "night"):
        for i in range(9):
            x = i * w / 8 + rng.uniform(-10, 10)
            top_y = horizon - rng.uniform(30, 60)
            art.d.polygon([(x - 16, horizon), (x, top_y), (x + 16, horizon)], fill=mix(bottom, ground, 0.55))
    if scene in ("field", "desert", "snow", "storm", "temple"):
        pts = [(0, horizon)] + [(x, horizon - 18 - 14 * math.sin(x / 37 + rng.uniform(0, 1))) for x in range(0, w + 20, 20)]
        art.d.polygon(pts + [(w, horizon)], fill=mix(bottom, ground, 0.4))
    if scene == "temple":
        for x in (30, w - 30):
            art.d.rectangle([x - 6, horizon - 90, x + 6, horizon], fill=mix(bottom, (150, 40, 30), 0.5))
    if scene == "storm":
        art.line([(40, 0), (60, 30), (48, 34), (70, 70)], (250, 240, 150), 3)
    if scene == "cave":
        for x in range(0, w, 26):
            art.d.polygon([(x, 0), (x + 13, rng.uniform(20, 40)), (x + 26, 0)], fill=mix(top, ground, 0.5))
    if scene == "lava":
        art.d.rectangle([0, horizon + 20, w, h], fill=(230, 110, 40))
    art.d.rectangle([0, horizon, w, h], fill=ground)
    for _ in range(40):
        x, y = rng.uniform(0, w), rng.uniform(horizon, h)
        art.d.line([(x, y), (x + rng.uniform(3, 9), y)], fill=shade(ground, int(rng.uniform(-30, 20))))
    if scene == "water":
        for _ in range(14):
            x, y = rng.uniform(0, w), rng.uniform(horizon + 4, h)
            art.d.arc([x - 10, y - 3, x + 10, y + 3], 200, 340, fill=(200, 230, 240))
    return horizon


def shadow(art, cx, y, rx):
    layer = Image.new("RGB", art.size, (0, 0, 0))
    mask = Image.new("L", art.size, 0)
    ImageDraw.Draw(mask).ellipse([cx - rx, y - rx * 0.18, cx + rx, y + rx * 0.18], fill=90)
    art.img.paste(layer, (0, 0), mask.filter(ImageFilter.GaussianBlur(4)))
    art.d = ImageDraw.Draw(art.img)


# ---- figures ------------------------------------------------------------------
# Each draws one figure standing on (cx, base), s pixels to the unit; a figure
# is about 150 units tall.

def weapon(art, kind, x, y, s, side=1):
    steel, wood = (200, 204, 210), (120, 80, 50)
    if kind == "sword":
        art.line([(x, y), (x + side * 8 * s, y - 60 * s)], steel, int(4 * s))
        art.line([(x - 6 * s, y - 6 * s), (x + 8 * s, y - 4 * s)], (150, 120, 60), int(3 * s))
    elif kind == "blade":
        art.poly([(x, y), (x + side * 10 * s, y - 50 * s), (x + side * 22 * s, y - 56 * s), (x + side * 8 * s, y - 8 * s)],
                 steel)
    elif kind in ("spear", "halberd", "trident", "fork"):
        art.line([(x, y + 40 * s), (x, y - 80 * s)], wood, int(3 * s))
        if kind == "spear":
            art.poly([(x - 4 * s, y - 78 * s), (x, y - 96 * s), (x + 4 * s, y - 78 * s)], steel)
        elif kind == "halberd":
            art.poly([(x, y - 70 * s), (x + side * 18 * s, y - 82 * s), (x + side * 14 * s, y - 64 * s)], steel)
            art.poly([(x - 3 * s, y - 80 * s), (x, y - 96 * s), (x + 3 * s, y - 80 * s)], steel)
        else:
            prongs = 3 if kind == "trident" else 2
            for i in range(prongs):
                px = x + (i - (prongs - 1) / 2) * 9 * s
                art.line([(px, y - 80 * s), (px, y - 96 * s)], steel, int(3 * s))
            art.line([(x - 10 * s, y - 80 * s), (x + 10 * s, y - 80 * s)], steel, int(3 * s))
    elif kind == "chain":
        for i in range(7):
            art.oval(x + side * i * 4 * s, y + i * 7 * s, 3 * s, 4 * s, (170, 170, 176), INK, 1)
    elif kind == "fan":
        art.d.pieslice([x - 20 * s, y - 34 * s, x + 20 * s, y + 6 * s], 200, 340, fill=(240, 236, 220), outline=INK)
    elif kind in ("staff", "cane"):
        art.line([(x, y + 44 * s), (x + side * 2 * s, y - (60 if kind == "staff" else 10) * s)], wood, int(3 * s))
        if kind == "staff":
            art.glow(x + side * 2 * s, y - 64 * s, 12 * s, (200, 240, 255), 220)
            art.oval(x + side * 2 * s, y - 64 * s, 5 * s, 5 * s, (220, 246, 255), INK, 1)
    elif kind == "scythe":
        art.line([(x, y + 44 * s), (x, y - 70 * s)], (70, 60, 50), int(3 * s))
        art.poly([(x, y - 70 * s), (x - side * 36 * s, y - 60 * s), (x - side * 10 * s, y - 66 * s)], steel)
    elif kind == "brush":
        art.line([(x, y), (x + side * 4 * s, y - 30 * s)], wood, int(3 * s))
        art.poly([(x - 3 * s, y + 2 * s), (x, y + 12 * s), (x + 3 * s, y + 2 * s)], INK)
    elif kind == "mace":
        art.line([(x, y + 10 * s), (x, y - 40 * s)], wood, int(3 * s))
        art.oval(x, y - 46 * s, 9 * s, 9 * s, (220, 180, 60))
    elif kind == "orb":
        art.glow(x, y - 6 * s, 18 * s, (190, 100, 240), 220)
        art.oval(x, y - 6 * s, 8 * s, 8 * s, (220, 170, 250), INK, 1)


def head_gear(art, look, cx, hy, s):
    hat = look.get("hat")
    if hat == "official":  # the Qing official's hat of the hopping dead
        art.poly([(cx - 18 * s, hy - 8 * s), (cx - 14 * s, hy - 22 * s), (cx + 14 * s, hy - 22 * s), (cx + 18 * s, hy - 8 * s)],
                 (40, 40, 50))
        art.oval(cx, hy - 24 * s, 4 * s, 4 * s, (200, 40, 40), INK, 1)
    elif hat == "headband":
        art.line([(cx - 15 * s, hy - 8 * s), (cx + 15 * s, hy - 8 * s)], (180, 40, 40), int(4 * s))
        art.line([(cx + 14 * s, hy - 8 * s), (cx + 24 * s, hy + 2 * s)], (180, 40, 40), int(3 * s))
    elif hat == "helmet":
        art.poly([(cx - 17 * s, hy - 2 * s), (cx - 15 * s, hy - 18 * s), (cx, hy - 26 * s), (cx + 15 * s, hy - 18 * s),
                  (cx + 17 * s, hy - 2 * s)], look.get("armour", (170, 170, 176)))
        art.line([(cx, hy - 26 * s), (cx, hy - 38 * s)], (200, 40, 40), int(4 * s))
    elif hat == "horns":
        for side in (-1, 1):
            art.poly([(cx + side * 10 * s, hy - 12 * s), (cx + side * 26 * s, hy - 36 * s), (cx + side * 16 * s, hy - 8 * s)],
                     (230, 220, 200))
    elif hat == "crown":
        pts = [(cx - 12 * s, hy - 14 * s)]
        for i in range(5):
            pts += [(cx - 12 * s + i * 6 * s, hy - 26 * s), (cx - 9 * s + i * 6 * s, hy - 16 * s)]
        art.poly(pts + [(cx + 12 * s, hy - 14 * s)], (240, 210, 90))
    elif hat in ("tall_black", "tall_white"):
        colour = (30, 30, 34) if hat == "tall_black" else (246, 246, 242)
        art.poly([(cx - 14 * s, hy - 10 * s), (cx - 8 * s, hy - 56 * s), (cx + 8 * s, hy - 56 * s), (cx + 14 * s, hy - 10 * s)],
                 colour)
        text = "天下太平" if hat == "tall_black" else "一见生财"
        face = font(SONG, max(8, int(8 * s)))
        for i, ch in enumerate(text):
            art.d.text((cx, hy - 48 * s + i * 9 * s), ch, font=face, anchor="mm",
                       fill=(240, 240, 240) if hat == "tall_black" else (40, 40, 40))
    elif hat == "judge":
        art.poly([(cx - 20 * s, hy - 10 * s), (cx - 16 * s, hy - 24 * s), (cx + 16 * s, hy - 24 * s), (cx + 20 * s, hy - 10 * s)],
                 (30, 40, 30))
        for side in (-1, 1):
            art.line([(cx + side * 18 * s, hy - 18 * s), (cx + side * 34 * s, hy - 20 * s)], (30, 40, 30), int(3 * s))
    elif hat == "mask":
        art.oval(cx, hy, 15 * s, 17 * s, (40, 40, 50))
        for side in (-1, 1):
            art.poly([(cx + side * 3 * s, hy - 4 * s), (cx + side * 12 * s, hy - 9 * s), (cx + side * 10 * s, hy - 1 * s)],
                     (230, 60, 40), INK, 1)
        art.poly([(cx - 8 * s, hy + 7 * s), (cx, hy + 4 * s), (cx + 8 * s, hy + 7 * s), (cx, hy + 12 * s)], (240, 240, 240),
                 INK, 1)
        return True
    elif hat == "wild":
        for i in range(7):
            a = math.pi + i * math.pi / 6
            art.line([(cx, hy - 4 * s), (cx + math.cos(a) * 24 * s, hy - 4 * s + math.sin(a) * 24 * s)], (200, 60, 40),
                     int(3 * s))
    return False


def animal_head(art, kind, cx, hy, s, skin):
    """Heads that replace a human one: the ox, the horse, the wolf."""
    if kind == "ox":
        art.oval(cx, hy, 16 * s, 15 * s, skin)
        art.oval(cx, hy + 9 * s, 11 * s, 7 * s, shade(skin, 40))
        for side in (-1, 1):
            art.poly([(cx + side * 12 * s, hy - 8 * s), (cx + side * 32 * s, hy - 22 * s), (cx + side * 28 * s, hy - 32 * s),
                      (cx + side * 16 * s, hy - 14 * s)], (236, 228, 206))
            art.oval(cx + side * 3.5 * s, hy + 9 * s, 1.6 * s, 2 * s, INK, INK, 1)
        art.oval(cx, hy + 14 * s, 5 * s, 2.5 * s, (220, 200, 80), INK, 1)  # the nose ring
    elif kind == "horse":
        art.poly([(cx - 10 * s, hy - 16 * s), (cx + 10 * s, hy - 16 * s), (cx + 9 * s, hy + 18 * s), (cx - 9 * s, hy + 18 * s)],
                 skin)
        for side in (-1, 1):
            art.poly([(cx + side * 6 * s, hy - 14 * s), (cx + side * 9 * s, hy - 28 * s), (cx + side * 11 * s, hy - 12 * s)], skin)
        art.line([(cx - 2 * s, hy - 22 * s), (cx - 2 * s, hy + 6 * s)], (60, 40, 30), int(4 * s))  # the mane
    else:  # wolf
        art.poly([(cx - 15 * s, hy - 4 * s), (cx - 12 * s, hy - 22 * s), (cx - 4 * s, hy - 12 * s), (cx + 4 * s, hy - 12 * s),
                  (cx + 12 * s, hy - 22 * s), (cx + 15 * s, hy - 4 * s), (cx + 4 * s, hy + 16 * s), (cx - 4 * s, hy + 16 * s)],
                 skin)
        art.poly([(cx - 4 * s, hy + 16 * s), (cx + 4 * s, hy + 16 * s), (cx, hy + 12 * s)], INK, INK, 1)
    for side in (-1, 1):
        art.oval(cx + side * 6 * s, hy - 2 * s, 2.4 * s, 2 * s, (250, 220, 60), INK, 1)


def humanoid(art, look, cx, base, s):
    skin = look.get("skin", (230, 200, 170))
    robe = look.get("robe", (120, 120, 140))
    bone = (236, 230, 212)
    if look.get("skeleton"):
        skin = bone
    child = look.get("child")
    s_body = s * (0.72 if child else 1.0)
    bend = 10 * s if look.get("bent") else 0
    hip = base - 62 * s_body
    neck = base - 116 * s_body
    hx, hy = cx + bend, neck - 17 * s_body
    if look.get("halo"):
        art.glow(hx, hy, 40 * s, look["halo"], 200)
    if look.get("aura"):
        art.glow(cx, base - 70 * s, 80 * s, look["aura"], 130)
    if look.get("wings") == "fairy":
        for side in (-1, 1):
            art.oval(cx + side * 34 * s, neck + 8 * s, 26 * s, 14 * s, (230, 240, 250), (150, 170, 200), 1)
    if look.get("cape"):
        art.poly([(cx - 22 * s, neck), (cx - 48 * s, base), (cx + 48 * s, base), (cx + 22 * s, neck)], (70, 20, 40))
    fur = look.get("hair", (230, 150, 70))
    for tail in range(look.get("tails", 0)):  # fanned out on both sides of the skirt, the tips pale
        side, row = (-1 if tail % 2 == 0 else 1), tail // 2
        ex, ey = cx + side * (46 + 10 * row) * s, hip + (34 - 16 * row) * s
        art.poly([(cx - 5 * s, hip - 4 * s), (ex - side * 4 * s, ey - 14 * s), (ex + side * 10 * s, ey - 6 * s),
                  (ex + side * 4 * s, ey + 6 * s), (cx + 5 * s, hip + 8 * s)], fur)
        art.oval(ex + side * 5 * s, ey - 3 * s, 5 * s, 5 * s, shade(fur, 60), INK, 1)
    # legs
    if look.get("skeleton") and not look.get("robe"):
        for side in (-1, 1):
            art.line([(cx + side * 8 * s, hip), (cx + side * 12 * s, base - 30 * s), (cx + side * 12 * s, base)], bone, int(5 * s))
    elif look.get("female") or look.get("hood") or look.get("hat") in ("tall_black", "tall_white", "judge") or child:
        art.poly([(cx - 16 * s_body, neck + 14 * s_body), (cx - 30 * s_body, base), (cx + 30 * s_body, base),
                  (cx + 16 * s_body, neck + 14 * s_body)], robe)
    else:
        for side in (-1, 1):
            art.poly([(cx + side * 3 * s, hip), (cx + side * 18 * s, hip), (cx + side * 16 * s, base - 4 * s),
                      (cx + side * 5 * s, base - 4 * s)], shade(robe, -20))
            art.oval(cx + side * 12 * s, base - 3 * s, 10 * s, 4 * s, (50, 40, 36))
    # body
    if look.get("skeleton") and not look.get("robe"):
        art.line([(cx, neck), (cx, hip)], bone, int(5 * s))
        for i in range(4):
            y = neck + 10 * s + i * 9 * s
            art.d.arc([cx - 16 * s, y - 6 * s, cx + 16 * s, y + 6 * s], 200, 340, fill=bone, width=int(3 * s))
        art.oval(cx, hip, 14 * s, 6 * s, bone)
    else:
        art.poly([(cx - 20 * s_body + bend, neck + 4 * s_body), (cx - 18 * s_body, hip + 6 * s_body),
                  (cx + 18 * s_body, hip + 6 * s_body), (cx + 20 * s_body + bend, neck + 4 * s_body)], robe)
        if look.get("armour"):
            armour = look["armour"]
            art.poly([(cx - 19 * s + bend, neck + 6 * s), (cx - 16 * s, hip - 6 * s), (cx + 16 * s, hip - 6 * s),
                      (cx + 19 * s + bend, neck + 6 * s)], armour)
            for i in range(3):
                y = neck + 16 * s + i * 12 * s
                art.line([(cx - 14 * s, y), (cx + 14 * s, y)], shade(armour, -60), int(2 * s), 0.4)
            for side in (-1, 1):
                art.oval(cx + side * 22 * s + bend, neck + 8 * s, 10 * s, 7 * s, shade(armour, 20))
        art.line([(cx - 18 * s, hip), (cx + 18 * s, hip)], (60, 40, 30), int(3 * s))  # the belt
        if look.get("talisman"):
            art.poly([(hx - 5 * s, hy - 4 * s), (hx + 5 * s, hy - 4 * s), (hx + 5 * s, hy + 22 * s), (hx - 5 * s, hy + 22 * s)],
                     (240, 220, 90), INK, 1)
    # arms
    arm_colour = skin if look.get("skeleton") else robe
    hands = []
    for side in (-1, 1):
        sx, sy = cx + side * 20 * s_body + bend, neck + 8 * s_body
        if look.get("arms") == "forward":
            ex, ey = sx + side * 8 * s + 30 * s, sy + 4 * s
        elif look.get("sick") and side == 1:
            ex, ey = cx + 4 * s, neck + 30 * s
        else:
            ex, ey = sx + side * 16 * s, sy + 46 * s_body
        art.line([(sx, sy), ((sx + ex) / 2 + side * 4 * s, (sy + ey) / 2), (ex, ey)], arm_colour, int(9 * s_body))
        art.oval(ex, ey, 5 * s_body, 5 * s_body, skin, INK, 1)
        if look.get("claws"):
            for k in range(3):
                art.line([(ex, ey), (ex + side * (4 + k * 2) * s, ey + 9 * s)], (236, 230, 210), int(2 * s), 0.2)
        hands.append((ex, ey))
    # head
    animal = look.get("hat") if look.get("hat") in ("ox", "horse", "wolf") else None
    if look.get("hood"):
        art.oval(hx, hy - 2 * s, 20 * s, 22 * s, shade(robe, -30))
        art.oval(hx, hy + 2 * s, 12 * s, 14 * s, (20, 16, 20) if not look.get("skeleton") else bone)
        if look.get("skeleton"):
            for side in (-1, 1):
                art.oval(hx + side * 4.5 * s, hy, 3 * s, 3.5 * s, INK, INK, 1)
        else:
            for side in (-1, 1):
                art.oval(hx + side * 5 * s, hy, 2 * s, 1.5 * s, (250, 220, 120), (250, 220, 120), 1)
    elif animal:
        animal_head(art, animal, hx, hy, s, skin)
    else:
        if look.get("hair") and look.get("female"):
            art.poly([(hx - 16 * s_body, hy - 6 * s_body), (hx - 20 * s_body, hy + 40 * s_body),
                      (hx + 20 * s_body, hy + 40 * s_body), (hx + 16 * s_body, hy - 6 * s_body)], look["hair"])
        art.oval(hx, hy, 14 * s_body, 16 * s_body, skin)
        masked = head_gear(art, look, hx, hy, s_body)
        if not masked:
            if look.get("hair") and look.get("female"):
                art.poly([(hx - 15 * s_body, hy - 2 * s_body), (hx - 8 * s_body, hy - 17 * s_body),
                          (hx + 10 * s_body, hy - 16 * s_body), (hx + 15 * s_body, hy - 2 * s_body),
                          (hx + 4 * s_body, hy - 9 * s_body)], look["hair"])
            if look.get("skeleton"):
                for side in (-1, 1):
                    art.oval(hx + side * 5 * s, hy - 2 * s, 3.5 * s, 4 * s, INK, INK, 1)
                art.line([(hx - 6 * s, hy + 9 * s), (hx + 6 * s, hy + 9 * s)], INK, int(2 * s), 0.2)
            else:
                for side in (-1, 1):
                    eye = (220, 40, 40) if look.get("fangs") or look.get("hat") == "horns" else INK
                    art.oval(hx + side * 5 * s_body, hy - 1 * s_body, 2 * s_body, 1.6 * s_body, eye, eye, 1)
                    art.line([(hx + side * 2.5 * s_body, hy - 6 * s_body), (hx + side * 8 * s_body, hy - 7 * s_body)], INK,
                             int(2 * s_body), 0.2)
                art.line([(hx - 4 * s_body, hy + 8 * s_body), (hx + 4 * s_body, hy + 8 * s_body)], (150, 60, 60),
                         int(2 * s_body), 0.3)
            if look.get("fangs"):
                for side in (-1, 1):
                    art.poly([(hx + side * 4 * s, hy + 7 * s), (hx + side * 3 * s, hy + 14 * s), (hx + side * 1.5 * s, hy + 7 * s)],
                             (250, 250, 240), INK, 1)
            if look.get("tongue"):
                art.poly([(hx - 3 * s, hy + 8 * s), (hx + 3 * s, hy + 8 * s), (hx + 2 * s, hy + 30 * s), (hx - 2 * s, hy + 30 * s)],
                         (200, 50, 60), INK, 1)
            if look.get("beard"):
                colour = (240, 240, 240) if look["beard"] == "white" else (40, 30, 26)
                art.poly([(hx - 12 * s, hy + 4 * s), (hx, hy + (34 if look["beard"] == "white" else 22) * s),
                          (hx + 12 * s, hy + 4 * s), (hx, hy + 11 * s)], colour)
        if look.get("ears") == "fox":
            for side in (-1, 1):
                art.poly([(hx + side * 6 * s, hy - 12 * s), (hx + side * 16 * s, hy - 32 * s), (hx + side * 16 * s, hy - 8 * s)],
                         look.get("hair", (230, 150, 70)))
        if look.get("flowers"):
            for k in range(5):
                fx, fy = hx - 14 * s + k * 7 * s, hy - 15 * s + abs(k - 2) * 2 * s
                art.oval(fx, fy, 3.5 * s, 3.5 * s, (250, 120, 160), INK, 1)
    if look.get("sick"):
        for k in range(3):
            art.oval(hx + 20 * s + k * 7 * s, hy - 8 * s - k * 8 * s, 2 * s + k, 2 * s + k, (160, 200, 120), INK, 1)
    if look.get("symbol"):
        sx, sy = cx, neck + 30 * s
        if look["symbol"] == "coin":
            art.oval(sx, sy, 10 * s, 10 * s, (250, 210, 60))
            art.d.rectangle([sx - 3 * s, sy - 3 * s, sx + 3 * s, sy + 3 * s], fill=INK)
        elif look["symbol"] == "flame":
            art.poly([(sx - 8 * s, sy + 8 * s), (sx - 6 * s, sy - 4 * s), (sx, sy - 14 * s), (sx + 6 * s, sy - 4 * s),
                      (sx + 8 * s, sy + 8 * s)], (250, 120, 40))
        else:
            pts = [(sx + math.cos(t / 3) * t * 0.5 * s, sy + math.sin(t / 3) * t * 0.5 * s) for t in range(0, 24)]
            art.d.line(pts, fill=(230, 200, 250), width=int(3 * s), joint="curve")
    if look.get("shield"):
        x, y = hands[0]
        art.oval(x - 6 * s, y - 6 * s, 16 * s, 20 * s, (130, 100, 70))
        art.oval(x - 6 * s, y - 6 * s, 5 * s, 5 * s, (190, 190, 196), INK, 1)
    if look.get("book"):
        x, y = hands[0]
        art.poly([(x - 16 * s, y - 10 * s), (x + 4 * s, y - 14 * s), (x + 4 * s, y + 6 * s), (x - 16 * s, y + 10 * s)],
                 (240, 230, 200))
    if look.get("weapon"):
        x, y = hands[1]
        weapon(art, look["weapon"], x, y, s, 1)


def scarecrow(art, look, cx, base, s):
    wood, straw = (120, 84, 50), (220, 190, 100)
    art.line([(cx, base), (cx, base - 140 * s)], wood, int(6 * s))
    art.line([(cx - 56 * s, base - 100 * s), (cx + 56 * s, base - 100 * s)], wood, int(6 * s))
    art.poly([(cx - 26 * s, base - 106 * s), (cx + 26 * s, base - 106 * s), (cx + 30 * s, base - 50 * s),
              (cx - 30 * s, base - 50 * s)], (150, 110, 140))
    for side in (-1, 1):
        for k in range(4):
            art.line([(cx + side * 56 * s, base - 100 * s), (cx + side * (60 + k * 2) * s, base - (92 - k * 3) * s)], straw,
                     int(2 * s), 0.3)
    art.oval(cx, base - 124 * s, 16 * s, 16 * s, (230, 214, 170))
    art.poly([(cx - 34 * s, base - 130 * s), (cx, base - 160 * s), (cx + 34 * s, base - 130 * s)], straw)
    for side in (-1, 1):
        art.line([(cx + side * 8 * s, base - 128 * s), (cx + side * 3 * s, base - 122 * s)], INK, int(2 * s), 0.1)
        art.line([(cx + side * 3 * s, base - 128 * s), (cx + side * 8 * s, base - 122 * s)], INK, int(2 * s), 0.1)
    art.line([(cx - 8 * s, base - 114 * s), (cx + 8 * s, base - 116 * s)], INK, int(2 * s))
    art.poly([(cx + 40 * s, base - 112 * s), (cx + 50 * s, base - 120 * s), (cx + 58 * s, base - 112 * s)], INK)  # the crow


def beast(art, look, cx, base, s):
    body = look["body"]
    head = look["head"]
    tall = 1.2 if head == "bull" else 1.0
    by = base - 56 * s * tall
    if look.get("aura"):
        art.glow(cx, by, 90 * s, look["aura"], 140)
    # tail first, behind the body
    tail = look.get("tail")
    if tail == "nine":
        for k in range(9):
            a = math.pi * (0.55 + 0.9 * k / 8)
            ex, ey = cx - 40 * s + math.cos(a) * 70 * s, by - 10 * s - math.sin(a) * 60 * s
            art.poly([(cx - 44 * s, by), (ex - 10 * s, ey), (ex, ey - 10 * s), (ex + 8 * s, ey + 4 * s), (cx - 40 * s, by + 10 * s)],
                     shade(body, -10 * (k % 2)))
            art.oval(ex, ey - 3 * s, 5 * s, 5 * s, (240, 160, 200), INK, 1)
    elif tail == "bushy":
        art.poly([(cx - 44 * s, by - 4 * s), (cx - 80 * s, by + 10 * s), (cx - 76 * s, by + 24 * s), (cx - 44 * s, by + 10 * s)],
                 shade(body, -20))
    else:
        art.line([(cx - 44 * s, by - 2 * s), (cx - 60 * s, by + 18 * s)], shade(body, -30), int(3 * s))
    # legs
    for x, near in ((-34, 0), (-22, 1), (22, 0), (34, 1)):
        colour = body if near else shade(body, -30)
        art.poly([(cx + (x - 6) * s, by + 6 * s), (cx + (x + 6) * s, by + 6 * s), (cx + (x + 5) * s, base - 2 * s),
                  (cx + (x - 5) * s, base - 2 * s)], colour)
        art.oval(cx + x * s, base - 2 * s, 7 * s, 3 * s, shade(body, -70), INK, 1)
    art.oval(cx, by, 48 * s, 24 * s * tall, body)
    if head == "boar":
        for k in range(6):
            art.line([(cx - 20 * s + k * 8 * s, by - 22 * s), (cx - 16 * s + k * 8 * s, by - 32 * s)], shade(body, -50), int(3 * s))
    if look.get("frost"):
        for k in range(5):
            x = cx - 30 * s + k * 14 * s
            art.poly([(x - 4 * s, by - 18 * s), (x, by - 32 * s), (x + 4 * s, by - 18 * s)], (230, 246, 255), (120, 160, 200), 1)
    # head at the right
    hx, hy = cx + 52 * s, by - 16 * s * tall
    if head in ("wolf", "fox"):
        art.poly([(hx - 14 * s, hy - 14 * s), (hx - 8 * s, hy - 34 * s), (hx - 2 * s, hy - 16 * s), (hx + 6 * s, hy - 16 * s),
                  (hx + 12 * s, hy - 32 * s), (hx + 14 * s, hy - 10 * s), (hx + 36 * s, hy + 4 * s), (hx + 30 * s, hy + 12 * s),
                  (hx - 4 * s, hy + 14 * s), (hx - 16 * s, hy + 4 * s)], body)
        art.oval(hx + 33 * s, hy + 6 * s, 3 * s, 3 * s, INK, INK, 1)
        art.oval(hx + 6 * s, hy - 4 * s, 3 * s, 2.2 * s, (240, 200, 40) if head == "wolf" else (200, 60, 120), INK, 1)
        if head == "wolf":
            art.poly([(hx + 18 * s, hy + 10 * s), (hx + 21 * s, hy + 17 * s), (hx + 24 * s, hy + 10 * s)], (250, 250, 240), INK, 1)
    else:
        art.oval(hx + 8 * s, hy + 4 * s, 22 * s, 18 * s, body)
        art.oval(hx + 24 * s, hy + 10 * s, 10 * s, 9 * s, shade(body, 40))
        art.oval(hx + 4 * s, hy - 2 * s, 3 * s, 2.4 * s, (230, 40, 40) if look.get("lightning") else INK, INK, 1)
        for k in (-1, 1):
            art.oval(hx + 27 * s, hy + 8 * s + k * 3 * s, 1.6 * s, 1.6 * s, INK, INK, 1)
        if head == "boar":
            art.poly([(hx + 20 * s, hy + 16 * s), (hx + 30 * s, hy - 2 * s), (hx + 24 * s, hy + 18 * s)], (250, 246, 230), INK, 1)
        else:  # bull
            for k in (-1, 1):
                art.poly([(hx + k * 10 * s, hy - 10 * s), (hx + k * 10 * s - 14 * s, hy - 36 * s), (hx + k * 10 * s + 4 * s, hy - 14 * s)],
                         (236, 228, 206))
    if look.get("lightning"):
        for k in range(3):
            x = cx - 40 * s + k * 40 * s
            art.line([(x, by - 60 * s), (x + 8 * s, by - 44 * s), (x - 2 * s, by - 40 * s), (x + 10 * s, by - 24 * s)],
                     (250, 240, 120), int(3 * s))


def bear(art, look, cx, base, s):
    body = look["body"]
    for side in (-1, 1):
        art.oval(cx + side * 20 * s, base - 16 * s, 16 * s, 20 * s, shade(body, -20))
    art.oval(cx, base - 70 * s, 44 * s, 54 * s, body)
    art.oval(cx, base - 64 * s, 26 * s, 34 * s, shade(body, 40))
    for side in (-1, 1):
        art.line([(cx + side * 36 * s, base - 100 * s), (cx + side * 56 * s, base - 124 * s)], body, int(18 * s))
        for k in range(3):
            art.line([(cx + side * 56 * s, base - 126 * s), (cx + side * (58 + k * 4) * s, base - 138 * s)], (240, 236, 220),
                     int(2 * s), 0.2)
    hy = base - 130 * s
    for side in (-1, 1):
        art.oval(cx + side * 18 * s, hy - 18 * s, 9 * s, 9 * s, body)
    art.oval(cx, hy, 26 * s, 24 * s, body)
    art.oval(cx, hy + 10 * s, 12 * s, 9 * s, shade(body, 60) if not look.get("yeti") else (160, 170, 190))
    art.oval(cx, hy + 5 * s, 4 * s, 3 * s, INK, INK, 1)
    for side in (-1, 1):
        art.oval(cx + side * 10 * s, hy - 6 * s, 3 * s, 3 * s, (230, 60, 40) if not look.get("yeti") else (60, 130, 220), INK, 1)
    art.poly([(cx - 8 * s, hy + 16 * s), (cx - 5 * s, hy + 22 * s), (cx - 2 * s, hy + 16 * s)], (250, 250, 240), INK, 1)
    art.poly([(cx + 8 * s, hy + 16 * s), (cx + 5 * s, hy + 22 * s), (cx + 2 * s, hy + 16 * s)], (250, 250, 240), INK, 1)
    if look.get("yeti"):
        for _ in range(20):
            x, y = cx + art.r(-40, 40) * s, base - art.r(30, 110) * s
            art.line([(x, y), (x + 3 * s, y + 6 * s)], (180, 190, 210), 1, 0.2)


def bug(art, look, cx, base, s):
    body = look["body"]
    by = base - 40 * s
    if look.get("web"):
        for k in range(8):
            a = math.tau * k / 8
            art.line([(cx, by - 50 * s), (cx + math.cos(a) * 130 * s, by - 50 * s + math.sin(a) * 90 * s)], (220, 220, 230), 1, 0.3)
        for r in (30, 60, 90):
            art.d.ellipse([cx - r * s * 1.3, by - 50 * s - r * s * 0.9, cx + r * s * 1.3, by - 50 * s + r * s * 0.9],
                          outline=(210, 210, 220))
    legs = look["legs"] // 2
    for k in range(legs):
        for side in (-1, 1):
            x0 = cx + side * 12 * s
            y0 = by - 8 * s + k * 7 * s
            knee = (cx + side * (44 + k * 4) * s, by - (36 - k * 12) * s)
            foot = (cx + side * (62 + k * 6) * s, base - 2 * s)
            art.line([(x0, y0), knee, foot], shade(body, -30), int(4 * s), 0.4)
    if look.get("stinger"):
        pts = [(cx - 30 * s, by)] + [(cx - 50 * s - math.sin(t / 4) * 30 * s, by - t * 4.5 * s) for t in range(1, 16)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            art.line([(x0, y0), (x1, y1)], body, int(12 * s), 0.2)
        x, y = pts[-1]
        art.poly([(x, y), (x + 16 * s, y + 2 * s), (x + 4 * s, y + 12 * s)], (230, 220, 200))
    if look.get("claws"):
        for side in (-1, 1):
            art.line([(cx + 20 * s, by + side * 4 * s), (cx + 50 * s, by - 20 * s + side * 16 * s)], body, int(7 * s))
            x, y = cx + 56 * s, by - 22 * s + side * 18 * s
            art.poly([(x - 6 * s, y), (x + 14 * s, y - 8 * s), (x + 6 * s, y), (x + 14 * s, y + 8 * s)], body)
    if look.get("shell"):
        art.oval(cx - 6 * s, by - 10 * s, 46 * s, 32 * s, body)
        art.line([(cx - 6 * s, by - 42 * s), (cx - 6 * s, by + 20 * s)], INK, int(2 * s), 0.3)
        art.d.arc([cx - 40 * s, by - 36 * s, cx + 10 * s, by], 200, 300, fill=(200, 210, 220), width=int(3 * s))
        art.oval(cx + 40 * s, by - 4 * s, 14 * s, 12 * s, shade(body, -20))
        if look.get("horn"):
            art.poly([(cx + 46 * s, by - 10 * s), (cx + 66 * s, by - 40 * s), (cx + 54 * s, by - 6 * s)], shade(body, -30))
        head = (cx + 44 * s, by - 4 * s)
    else:
        art.oval(cx - 24 * s, by - 4 * s, 30 * s, 24 * s, body)
        if look.get("mark"):
            art.poly([(cx - 24 * s, by - 18 * s), (cx - 18 * s, by - 6 * s), (cx - 24 * s, by + 6 * s), (cx - 30 * s, by - 6 * s)],
                     look["mark"], INK, 1)
        art.oval(cx + 14 * s, by, 18 * s, 14 * s, shade(body, 20))
        head = (cx + 14 * s, by)
    for k in range(4 if look["legs"] == 8 and not look.get("claws") else 2):
        x = head[0] - 6 * s + (k % 2) * 10 * s + (k // 2) * 3 * s
        art.oval(x, head[1] - 6 * s - (k // 2) * 5 * s, 2.5 * s, 2.5 * s, (230, 40, 40), INK, 1)


def centipede(art, look, cx, base, s):
    body = look["body"]
    pts = [(cx - 90 * s + t * 8 * s, base - 30 * s - math.sin(t / 3.2) * 26 * s - t * 3.4 * s) for t in range(24)]
    for i, (x, y) in enumerate(pts):
        for side in (-1, 1):
            art.line([(x, y), (x + 4 * s, y + side * 16 * s)], (220, 180, 80), int(2 * s), 0.2)
    for i, (x, y) in enumerate(pts):
        art.oval(x, y, 9 * s, 8 * s, shade(body, -20 if i % 2 else 10), INK, 1)
    x, y = pts[-1]
    art.oval(x + 6 * s, y - 4 * s, 13 * s, 11 * s, shade(body, -40))
    for side in (-1, 1):
        art.line([(x + 12 * s, y - 8 * s), (x + 26 * s, y - 24 * s + side * 6 * s)], INK, int(2 * s))
        art.poly([(x + 14 * s, y + side * 3 * s), (x + 24 * s, y + side * 8 * s), (x + 14 * s, y + side * 8 * s)], (240, 230, 210),
                 INK, 1)
        art.oval(x + 8 * s, y - 8 * s + side * 3 * s, 2 * s, 2 * s, (250, 220, 60), INK, 1)


def snake(art, look, cx, base, s):
    body, belly = look["body"], look["belly"]
    for r, y in ((56, base - 16 * s), (44, base - 34 * s)):
        art.oval(cx - 10 * s, y, r * s, r * 0.32 * s, body)
        art.d.arc([cx - (r + 10) * s + 8 * s, y - r * 0.3 * s, cx + (r - 10) * s - 8 * s, y + r * 0.3 * s], 20, 160, fill=belly,
                  width=int(4 * s))
    pts = [(cx + 20 * s - math.sin(t / 4) * 18 * s, base - 40 * s - t * 6 * s) for t in range(14)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        art.line([(x0, y0), (x1, y1)], body, int(24 * s), 0.2)
    for x, y in pts[::2]:
        art.d.arc([x - 8 * s, y - 4 * s, x + 8 * s, y + 4 * s], 0, 180, fill=shade(body, -50), width=int(2 * s))
    hx, hy = pts[-1]
    art.poly([(hx - 14 * s, hy + 6 * s), (hx - 12 * s, hy - 10 * s), (hx + 24 * s, hy - 6 * s), (hx + 30 * s, hy + 4 * s),
              (hx + 10 * s, hy + 12 * s)], body)
    art.oval(hx + 4 * s, hy - 3 * s, 3 * s, 2.4 * s, (250, 220, 40), INK, 1)
    art.line([(hx + 30 * s, hy + 4 * s), (hx + 42 * s, hy + 6 * s), (hx + 46 * s, hy + 2 * s)], (200, 40, 50), int(2 * s), 0.2)
    art.line([(hx + 42 * s, hy + 6 * s), (hx + 46 * s, hy + 10 * s)], (200, 40, 50), int(2 * s), 0.2)


def sandworm(art, look, cx, base, s):
    body = look["body"]
    art.oval(cx, base - 4 * s, 70 * s, 14 * s, (200, 170, 110))  # the mound it bursts from
    pts = [(cx - 10 * s + math.sin(t / 3) * 14 * s, base - t * 10 * s) for t in range(12)]
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(pts, pts[1:])):
        art.line([(x0, y0), (x1, y1)], body, int((36 - i) * s), 0.2)
        art.d.arc([x0 - 18 * s, y0 - 6 * s, x0 + 18 * s, y0 + 6 * s], 0, 180, fill=shade(body, -50), width=int(2 * s))
    hx, hy = pts[-1]
    art.oval(hx, hy, 26 * s, 14 * s, shade(body, -20))
    art.oval(hx, hy, 18 * s, 9 * s, (90, 30, 30))
    for k in range(10):
        a = math.tau * k / 10
        x, y = hx + math.cos(a) * 16 * s, hy + math.sin(a) * 8 * s
        art.poly([(x, y), (hx + math.cos(a) * 8 * s, hy + math.sin(a) * 4 * s), (x + 2 * s, y + 2 * s)], (250, 246, 230), INK, 1)


def flyer(art, look, cx, base, s):
    body = look["body"]
    by = base - 90 * s if not look.get("crouch") else base - 50 * s
    for side in (-1, 1):
        pts = [(cx + side * 12 * s, by - 10 * s), (cx + side * 50 * s, by - 54 * s), (cx + side * 96 * s, by - 36 * s),
               (cx + side * 82 * s, by - 10 * s), (cx + side * 70 * s, by + 4 * s), (cx + side * 54 * s, by - 6 * s),
               (cx + side * 40 * s, by + 10 * s), (cx + side * 14 * s, by + 10 * s)]
        art.poly(pts, shade(body, -20))
        for k in (0.35, 0.65):
            art.line([(cx + side * 16 * s, by - 4 * s), (cx + side * (16 + 80 * k) * s, by - 46 * s * (1 - k) + 4 * s)],
                     shade(body, -60), int(2 * s), 0.3)
    if look.get("crouch"):
        for side in (-1, 1):
            art.oval(cx + side * 18 * s, base - 16 * s, 14 * s, 16 * s, body)
        art.d.rectangle([cx - 60 * s, base - 6 * s, cx + 60 * s, base + 10 * s], fill=(130, 126, 120), outline=INK)
    art.oval(cx, by + 6 * s, 22 * s, 30 * s, body)
    hy = by - 26 * s
    for side in (-1, 1):
        art.poly([(cx + side * 6 * s, hy - 8 * s), (cx + side * 16 * s, hy - 30 * s), (cx + side * 16 * s, hy - 4 * s)], body)
    art.oval(cx, hy, 17 * s, 15 * s, body)
    eye = look.get("eyes", (240, 200, 60))
    for side in (-1, 1):
        art.oval(cx + side * 6 * s, hy - 2 * s, 3 * s, 2.4 * s, eye, INK, 1)
        art.poly([(cx + side * 5 * s, hy + 8 * s), (cx + side * 3 * s, hy + 15 * s), (cx + side * 1 * s, hy + 8 * s)],
                 (250, 250, 240), INK, 1)
    if look.get("horns"):
        for side in (-1, 1):
            art.poly([(cx + side * 10 * s, hy - 8 * s), (cx + side * 24 * s, hy - 24 * s), (cx + side * 14 * s, hy - 4 * s)],
                     shade(body, -40))
    if look.get("crown"):
        art.poly([(cx - 10 * s, hy - 12 * s), (cx - 8 * s, hy - 24 * s), (cx - 3 * s, hy - 16 * s), (cx, hy - 26 * s),
                  (cx + 3 * s, hy - 16 * s), (cx + 8 * s, hy - 24 * s), (cx + 10 * s, hy - 12 * s)], (240, 200, 60))
    for side in (-1, 1):
        art.line([(cx + side * 6 * s, by + 34 * s), (cx + side * 8 * s, by + 44 * s)], INK, int(2 * s), 0.2)


def tree_spirit(art, look, cx, base, s):
    bark, leaves = look["bark"], look["leaves"]
    old = look.get("old")
    w = 34 if old else 26
    for side in (-1, 1):
        art.line([(cx + side * 10 * s, base - 10 * s), (cx + side * 40 * s, base - 2 * s), (cx + side * 56 * s, base + 2 * s)],
                 bark, int(8 * s))
    art.poly([(cx - w * s, base), (cx - (w - 10) * s, base - 110 * s), (cx + (w - 10) * s, base - 110 * s), (cx + w * s, base)],
             bark)
    for k in range(5):
        x = cx - (w - 12) * s + k * (w - 8) * 0.45 * s
        art.line([(x, base - 8 * s), (x + art.r(-4, 4) * s, base - 100 * s)], shade(bark, -40), int(2 * s), 1.0)
    for side in (-1, 1):
        art.line([(cx + side * 14 * s, base - 90 * s), (cx + side * 50 * s, base - 110 * s), (cx + side * 70 * s, base - 96 * s)],
                 bark, int(8 * s))
        for k in range(3):
            art.line([(cx + side * 70 * s, base - 96 * s), (cx + side * (74 + k * 4) * s, base - (86 - k * 6) * s)], bark, int(3 * s))
    crowns = [(0, 150, 62, 34), (-44, 128, 36, 26), (44, 128, 36, 26)] + ([(0, 120, 50, 24)] if old else [])
    for dx, dy, rx, ry in crowns:
        art.oval(cx + dx * s, base - dy * s, rx * s, ry * s, shade(leaves, int(art.r(-20, 10))), shade(leaves, -70), 2, 0.2)
    fy = base - 70 * s
    for side in (-1, 1):  # the face in the trunk
        art.oval(cx + side * 9 * s, fy - 10 * s, 6 * s, 4 * s, (20, 14, 10))
        art.oval(cx + side * 9 * s, fy - 10 * s, 2 * s, 2 * s, (240, 220, 90), (240, 220, 90), 1)
    art.oval(cx, fy + 12 * s, 10 * s, 6 * s, (20, 14, 10))
    if old:
        art.line([(cx - 14 * s, fy + 20 * s), (cx - 6 * s, fy + 40 * s), (cx, fy + 24 * s), (cx + 6 * s, fy + 40 * s),
                  (cx + 14 * s, fy + 20 * s)], (170, 180, 150), int(2 * s))  # the moss beard


def flower(art, look, cx, base, s):
    petals, stem = look["petals"], look["stem"]
    art.line([(cx, base), (cx - 10 * s, base - 50 * s), (cx + 6 * s, base - 90 * s)], stem, int(10 * s), 0.4)
    for side in (-1, 1):
        art.poly([(cx - 4 * s, base - 30 * s), (cx + side * 50 * s, base - 50 * s), (cx + side * 40 * s, base - 30 * s)],
                 shade(stem, 20))
        art.line([(cx, base - 10 * s), (cx + side * 30 * s, base - 60 * s), (cx + side * 46 * s, base - 70 * s)], stem,
                 int(4 * s), 0.5)
    hx, hy = cx + 6 * s, base - 118 * s
    for k in range(8):
        a = math.tau * k / 8
        art.oval(hx + math.cos(a) * 30 * s, hy + math.sin(a) * 24 * s, 18 * s, 14 * s, shade(petals, int(art.r(-20, 20))))
        art.oval(hx + math.cos(a) * 34 * s, hy + math.sin(a) * 28 * s, 4 * s, 3 * s, (250, 240, 200), INK, 1)
    art.oval(hx, hy, 26 * s, 22 * s, (250, 220, 120))
    art.d.chord([hx - 20 * s, hy - 14 * s, hx + 20 * s, hy + 18 * s], 0, 180, fill=(110, 20, 30), outline=INK)
    for k in range(7):
        x = hx - 16 * s + k * 5.3 * s
        art.poly([(x, hy + 1 * s), (x + 2.5 * s, hy + 8 * s), (x + 5 * s, hy + 1 * s)], (250, 250, 240), INK, 1)


def ghost(art, look, cx, base, s):
    body = look["body"]
    if look.get("drip"):
        art.oval(cx, base - 4 * s, 60 * s, 10 * s, (90, 140, 150))
    art.glow(cx, base - 80 * s, 70 * s, shade(body, 20), 110)
    pts = [(cx - 40 * s, base - 20 * s)]
    for k in range(7):
        pts.append((cx - 40 * s + k * 13 * s, base - (8 if k % 2 else 24) * s))
    pts += [(cx + 44 * s, base - 30 * s), (cx + 40 * s, base - 110 * s), (cx, base - 150 * s), (cx - 38 * s, base - 110 * s)]
    art.poly(pts, body, shade(body, -90))
    if look.get("hair"):
        for k in range(9):
            x = cx - 34 * s + k * 8.5 * s
            art.line([(x + (cx - x) * 0.3, base - 140 * s), (x, base - 60 * s - abs(k - 4) * 8 * s)], (20, 30, 30), int(4 * s), 0.8)
    for side in (-1, 1):
        art.oval(cx + side * 13 * s, base - 110 * s, 7 * s, 10 * s, (20, 20, 40))
    art.oval(cx, base - 84 * s, 9 * s, 13 * s, (20, 20, 40))
    for side in (-1, 1):
        art.line([(cx + side * 36 * s, base - 90 * s), (cx + side * 66 * s, base - 70 * s), (cx + side * 70 * s, base - 56 * s)],
                 body, int(10 * s), 0.6)
    if look.get("drip"):
        for k in range(5):
            x = cx - 30 * s + k * 15 * s
            art.oval(x, base - 4 * s + (k % 2) * 4 * s, 2 * s, 3 * s, (170, 210, 220), INK, 1)


def wisp(art, look, cx, base, s):
    flame = look["flame"]
    for k, (dx, dy, size) in enumerate(((0, 90, 1.0), (-60, 60, 0.6), (64, 70, 0.55), (-30, 130, 0.45), (40, 140, 0.4))):
        x, y = cx + dx * s, base - dy * s
        art.glow(x, y, 40 * s * size, flame, 200)
        pts = [(x - 18 * s * size, y + 14 * s * size), (x - 16 * s * size, y - 8 * s * size), (x - 4 * s * size, y - 40 * s * size),
               (x + 2 * s * size, y - 18 * s * size), (x + 12 * s * size, y - 30 * s * size), (x + 18 * s * size, y + 14 * s * size)]
        art.poly(pts, shade(flame, 40), shade(flame, -60))
        art.oval(x, y + 4 * s * size, 10 * s * size, 10 * s * size, (250, 250, 255), shade(flame, -40), 1)
        if k == 0:
            for side in (-1, 1):
                art.oval(x + side * 5 * s, y + 2 * s, 2 * s, 3 * s, (20, 40, 60), (20, 40, 60), 1)


def toad(art, look, cx, base, s):
    body = look["body"]
    for side in (-1, 1):
        art.oval(cx + side * 46 * s, base - 16 * s, 26 * s, 16 * s, shade(body, -20))
    art.oval(cx, base - 46 * s, 62 * s, 42 * s, body)
    art.oval(cx, base - 30 * s, 40 * s, 22 * s, (220, 210, 150))
    for _ in range(14):
        x, y = cx + art.r(-50, 50) * s, base - art.r(56, 84) * s
        art.oval(x, y, art.r(3, 6) * s, art.r(3, 5) * s, shade(body, -40), INK, 1)
    for side in (-1, 1):
        art.oval(cx + side * 30 * s, base - 88 * s, 14 * s, 13 * s, body)
        art.oval(cx + side * 30 * s, base - 89 * s, 8 * s, 8 * s, (240, 200, 40), INK, 1)
        art.d.rectangle([cx + side * 30 * s - 1.5 * s, base - 95 * s, cx + side * 30 * s + 1.5 * s, base - 83 * s], fill=INK)
    art.d.arc([cx - 44 * s, base - 80 * s, cx + 44 * s, base - 50 * s], 10, 170, fill=INK, width=int(3 * s))
    art.oval(cx, base - 130 * s, 14 * s, 14 * s, (250, 220, 80))  # the golden coin it keeps in its mouth, in legend
    art.d.rectangle([cx - 4 * s, base - 134 * s, cx + 4 * s, base - 126 * s], fill=INK)


def lizard(art, look, cx, base, s):
    body = look["body"]
    pts = [(cx - 100 * s + t * 10 * s, base - 20 * s - math.sin(t / 3) * 10 * s) for t in range(8)]
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(pts, pts[1:])):
        art.line([(x0, y0), (x1, y1)], body, int((4 + i * 3) * s), 0.2)
    if look.get("flames"):
        for k in range(6):
            x = cx - 40 * s + k * 16 * s
            art.poly([(x - 6 * s, base - 56 * s), (x, base - 84 * s - (k % 2) * 10 * s), (x + 6 * s, base - 56 * s)], (250, 170, 40),
                     (200, 60, 20), 1)
    for x, near in ((-30, 0), (-16, 1), (30, 0), (44, 1)):
        art.line([(cx + x * s, base - 36 * s), (cx + (x - 10) * s, base - 16 * s), (cx + (x - 4) * s, base - 2 * s)],
                 body if near else shade(body, -30), int(8 * s))
    art.oval(cx + 4 * s, base - 40 * s, 52 * s, 22 * s, body)
    for k in range(8):
        art.oval(cx - 34 * s + k * 10 * s, base - 46 * s, 3 * s, 3 * s, (250, 210, 60), INK, 1)
    art.poly([(cx + 50 * s, base - 56 * s), (cx + 92 * s, base - 48 * s), (cx + 94 * s, base - 38 * s), (cx + 50 * s, base - 30 * s)],
             body)
    art.oval(cx + 66 * s, base - 50 * s, 3.5 * s, 3 * s, (250, 230, 60), INK, 1)
    art.line([(cx + 94 * s, base - 42 * s), (cx + 106 * s, base - 44 * s)], (220, 60, 60), int(2 * s), 0.2)


def giant(art, look, cx, base, s):
    body = look["body"]
    art.glow(cx, base - 80 * s, 90 * s, (240, 210, 140), 120)
    for k in range(14):  # the sand that streams off it
        y = base - art.r(0, 150) * s
        art.line([(cx + art.r(50, 80) * s, y), (cx + art.r(90, 120) * s, y + 6 * s)], shade(body, 30), int(2 * s), 0.5)
    for side in (-1, 1):
        art.poly([(cx + side * 14 * s, base - 60 * s), (cx + side * 40 * s, base - 60 * s), (cx + side * 44 * s, base),
                  (cx + side * 12 * s, base)], shade(body, -20))
    art.poly([(cx - 56 * s, base - 150 * s), (cx + 56 * s, base - 150 * s), (cx + 40 * s, base - 56 * s), (cx - 40 * s, base - 56 * s)],
             body)
    for k in range(6):
        art.line([(cx - 40 * s + k * 16 * s, base - 140 * s), (cx - 30 * s + k * 14 * s, base - 64 * s)], shade(body, -40),
                 int(2 * s), 1.0)
    for side in (-1, 1):
        art.line([(cx + side * 52 * s, base - 140 * s), (cx + side * 80 * s, base - 100 * s), (cx + side * 76 * s, base - 60 * s)],
                 body, int(22 * s))
        art.oval(cx + side * 76 * s, base - 56 * s, 14 * s, 12 * s, shade(body, -20))
    art.oval(cx, base - 168 * s, 22 * s, 20 * s, body)
    for side in (-1, 1):
        art.oval(cx + side * 8 * s, base - 170 * s, 4 * s, 3 * s, (250, 250, 200), (250, 250, 200), 1)


FIGURES = {
    "humanoid": humanoid, "scarecrow": scarecrow, "beast": beast, "bear": bear, "bug": bug, "centipede": centipede,
    "snake": snake, "sandworm": sandworm, "flyer": flyer, "tree": tree_spirit, "flower": flower, "ghost": ghost,
    "wisp": wisp, "toad": toad, "lizard": lizard, "giant": giant,
}


def draw_single(art, look, scene):
    horizon = backdrop(art, scene)
    w, h = art.size
    base = h - 14
    s = {"giant": 0.92, "beast": 1.15, "lizard": 1.15, "centipede": 1.15, "bug": 1.15, "snake": 1.15}.get(look["kind"], 1.0)
    if look["kind"] == "humanoid":
        s = 0.95 if look.get("hat") in ("tall_black", "tall_white") else 1.12
    shadow(art, w / 2, base, 70 * s)
    FIGURES[look["kind"]](art, look, w / 2, base, s)
    return horizon


def draw_group(art, looks, scene):
    backdrop(art, scene)
    w, h = art.size
    n = len(looks)
    s = {2: 0.75, 3: 0.6, 4: 0.5, 5: 0.44}[n]
    for i, look in enumerate(looks):
        cx = w * (i + 0.5) / n
        base = h - 12 - (12 if i % 2 else 0)
        scale = s * (1.1 if look["kind"] in ("beast", "lizard", "centipede", "bug", "snake") else 1.0)
        shadow(art, cx, base, 50 * scale)
        FIGURES[look["kind"]](art, look, cx, base, scale)


# ---- the card ------------------------------------------------------------------

def look_of(kind):
    if kind.startswith("绿色"):
        return GREEN_LOOK
    if kind.startswith("紫色"):
        return PURPLE_LOOK
    return WHITE_LOOK


def card_face(name, kind, lines, draw, names):
    look = look_of(kind)
    rng = seeded("card-face", name)
    img = paper((WIDTH, HEIGHT), look[0], rng, grain=10, blotches=20)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 6, WIDTH - 7, HEIGHT - 7], radius=10, fill=look[1], outline=look[2], width=2)
    inner = paper((WIDTH - 28, HEIGHT - 28), look[1], rng, grain=8, blotches=14)
    mask = Image.new("L", inner.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, inner.width - 1, inner.height - 1], radius=8, fill=255)
    img.paste(inner, (14, 14), mask)
    d = ImageDraw.Draw(img)
    d.rectangle([16, 16, WIDTH - 17, 50], fill=look[2])
    d.text((WIDTH // 2, 33), name, font=font(HEI, 22), fill=(255, 250, 230), anchor="mm")
    art = Art(name, (ART[2] - ART[0], ART[3] - ART[1]))
    draw(art)
    img.paste(art.img, ART[:2])
    d.rectangle([ART[0] - 2, ART[1] - 2, ART[2] + 1, ART[3] + 1], outline=look[2], width=3)
    # the category banner
    banner = font(HEI, 14)
    tw = banner.getlength(kind)
    d.polygon([(WIDTH / 2 - tw / 2 - 22, 258), (WIDTH / 2 + tw / 2 + 22, 258), (WIDTH / 2 + tw / 2 + 12, 268),
               (WIDTH / 2 + tw / 2 + 22, 278), (WIDTH / 2 - tw / 2 - 22, 278), (WIDTH / 2 - tw / 2 - 12, 268)], fill=look[2])
    d.text((WIDTH // 2, 268), kind, font=banner, fill=(255, 250, 230), anchor="mm")
    text = font(SONG, 14)
    y = 292
    for line in lines:
        for k, part in enumerate(wrap(line, text, WIDTH - 70, names)):
            if k == 0:
                d.ellipse([32, y + 5, 37, y + 10], fill=look[2])
            d.text((44, y), part, font=text, fill=(30, 30, 30))
            y += 19
    assert y <= HEIGHT - 18, name
    return img


def card_back():
    rng = seeded("card-back")
    img = paper((WIDTH, HEIGHT), (60, 52, 40), rng, grain=10, blotches=20)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 6, WIDTH - 7, HEIGHT - 7], radius=10, fill=(120, 96, 60), outline=(212, 175, 55), width=3)
    for r in range(120, 20, -20):
        d.ellipse([WIDTH // 2 - r, 200 - r, WIDTH // 2 + r, 200 + r], outline=(212, 175, 55), width=2)
    for k in range(12):
        a = math.tau * k / 12
        d.line([(WIDTH / 2 + math.cos(a) * 124, 200 + math.sin(a) * 124), (WIDTH / 2 + math.cos(a) * 140, 200 + math.sin(a) * 140)],
               fill=(212, 175, 55), width=3)
    d.text((WIDTH // 2, 200), "Telbrisk", font=font(HEI, 30), fill=(250, 230, 160), anchor="mm")
    d.text((WIDTH // 2, 360), "卡片图鉴", font=font(HEI, 18), fill=(250, 230, 160), anchor="mm")
    return img


def save(img, name):
    write_bytes(f"data/jpg/{name.upper()}.jpg", jpeg_bytes(img, JPEG_QUALITY))


def generate(root):
    table = sections()
    pictures = [card[1] for _, cards in table for card in cards]
    assert len(pictures) == len(set(pictures)) == 67
    assert len({card[0] for _, cards in table for card in cards}) == 67
    names = {card[0] for _, cards in table for card in cards}
    faces = [name + "\n" + "\n".join(lines) for _, cards in table for name, _, _, lines, _ in cards]
    check_classes(faces)
    check_places(faces)
    with writing_to(root):
        write_table(table)
        for _, cards in table:
            for name, picture, kind, lines, draw in cards:
                # a card's name, where a face names it, stays on one line
                save(card_face(name, kind, lines, draw, names), picture)
        save(card_back(), "default")


if __name__ == "__main__":
    generate(SOURCE)
