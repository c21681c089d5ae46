#!/usr/bin/python3
"""Writes the combo tab's content: one combo table per class and the video table.

Each table is GBK text with CR LF line ends and no byte-order mark. A combo
section holds "timing", "attack", "author" and "video" in this order.
"""
import re

from gen_common import SOURCE, write_text, writing_to
from gen_text import check_simplified

SITE = "http://telbrisk.quorvane.com"
MAX_ATTACK_BYTES = 215
KUANGDAO_BYTES = 2922


# The one timing line sent without "=", so that it defines no key.
TIMING_WITHOUT_EQUALS = "对方刚起身、还来不及放技能时，破军击再晕一次"


def video(path):
    return SITE + path


# (timing, moves, author, video); timing None writes the timing line without "=",
# as one contributor sent it.
TABLES = {
    "lianzhao_jujue": [
        ("对方冲锋近身、霸体未开时：先挑衅让他转身，再用开山和镇岳式震住，趁硬直把人压在原地打满一整套，"
         "最后碎石裂云击飞收尾",
         ["挑衅", "巨阙开山", "镇岳式", "千斤坠", "横扫八荒", "金刚不坏", "震天一击", "巨阙开山", "碎石裂云"],
         "铁臂阿牛", ""),
    ],
    "lianzhao_jianke": [
        ("对方交出控制技能之后：趁他无法还手打一套最快的单体爆发，剑影分光的三段要打满再接一剑封喉",
         ["流云剑", "追风刺", "剑影分光", "回风拂柳", "流云剑", "一剑封喉"], "风清扬", ""),
        ("远处起手拉近距离：先用飞燕穿林贴上去，破剑式破掉对方格挡，再放万剑归宗，打完踏雪无痕撤开",
         ["飞燕穿林", "追风刺", "破剑式", "流云剑", "剑影分光", "万剑归宗", "踏雪无痕"], "", ""),
        ("对方残血转身逃跑时：用踏雪无痕追上，剑气长虹减速后再补一剑，不给他喝药或者回城的时间",
         ["踏雪无痕", "追风刺", "剑气长虹", "回风拂柳", "一剑封喉"], "剑舞红尘", ""),
    ],
    "lianzhao_kuangdao": [
        ("开场先手：对方站桩读条时从二十步外冲锋，冲锋的眩晕能打断读条，贴身后先破甲，再把霸刀式和裂地斩打进破甲的十秒里",
         ["冲锋陷阵", "破甲斩", "狂风斩", "霸刀式", "裂地斩", "狂风斩", "横扫千军", "断魂一刀"],
         "狂刀无敌", ""),
        ("对方被击倒在地、起身无敌结束的瞬间：破军击再晕一次，裂地斩接天崩地裂，让他再倒一次，断魂一刀收尾",
         ["破军击", "裂地斩", "狂风斩", "天崩地裂", "霸刀式", "狂风斩", "断魂一刀"],
         "醉卧沙场", ""),
        ("对方刚放完无敌技能、霸体也在冷却时：开狂暴，撞墙眩晕，把伤害一口气打满",
         ["嗜血狂暴", "野蛮冲撞", "破甲斩", "霸刀式", "破军击", "狂风斩", "天崩地裂", "断魂一刀"],
         "刀锋无痕", video("/video/pk/201209/151208.shtml")),
        ("野外群战中被三人以上围住时：先聚怒再转圈，范围技能按伤害从小到大放，血战八方打在人最多的时候，最后一吼脱身",
         ["战意沸腾", "旋风斩", "横扫千军", "血战八方", "旋风斩", "天崩地裂", "狂龙怒啸"],
         "", ""),
        ("对方远程职业后跳拉开距离时：回旋刀减速，冲锋贴身，野蛮冲撞把他撞到墙边再打，撞墙会多晕一秒",
         ["回旋刀", "冲锋陷阵", "野蛮冲撞", "破甲斩", "狂风斩", "霸刀式", "刀气纵横", "断魂一刀"],
         "北冥有鱼", ""),
        ("自身血量低于30%、准备搏命时：先开金刚护体保命，再用血战八方和浴血把血吸回来",
         ["金刚护体", "嗜血狂暴", "血战八方", "狂风斩", "浴血", "霸刀式", "横扫千军", "断魂一刀"],
         "夜雨听风", ""),
        (None,
         ["破军击", "狂风斩", "破甲斩", "刀气纵横", "裂地斩", "狂风斩", "断魂一刀"],
         "老刀把子", ""),
        ("单挑BOSS、仇恨稳定后：破甲一直挂着，霸刀式与狂风斩轮流打，怒气不要打空，留着断魂一刀在BOSS血量低于两成时收尾",
         ["破甲斩", "霸刀式", "狂风斩", "破甲斩", "刀气纵横", "霸刀式", "狂风斩", "断魂一刀"],
         "一叶知秋", ""),
        ("对方开启护盾或减伤状态时：叠满两层破甲，刀气纵横先把盾打碎，再出重手，盾没碎之前不要交断魂一刀",
         ["破甲斩", "破甲斩", "刀气纵横", "霸刀式", "裂地斩", "狂风斩", "断魂一刀"],
         "寒江孤影", ""),
        ("对方被定身或眩晕、控制还剩2秒以上时：只放读条长、伤害高的技能，狂风斩留到控制结束后",
         ["裂地斩", "霸刀式", "天崩地裂", "断魂一刀", "狂风斩"],
         "", ""),
        ("怒气攒满、对方血量过半时：先吼住，开战意和狂暴，一口气打光怒气，打完若对方还没倒下就马上撤出，千万不要恋战",
         ["狂龙怒啸", "战意沸腾", "嗜血狂暴", "霸刀式", "天崩地裂", "横扫千军", "断魂一刀"],
         "独孤求败", ""),
        ("大规模帮战冲阵，怒气与血量都充足时：冲进人堆先吼，范围技能交完，开金刚护体撤回",
         ["战意沸腾", "冲锋陷阵", "狂龙怒啸", "旋风斩", "血战八方", "横扫千军", "裂地斩", "天崩地裂",
          "旋风斩", "刀气纵横", "横扫千军", "旋风斩", "裂地斩", "野蛮冲撞", "破军击", "狂风斩", "霸刀式",
          "狂风斩", "断魂一刀", "浴血", "回旋刀", "金刚护体"],
         "刀狂剑痴", ""),
        ("对方反击技能冷却中（约30秒），可以放心强攻：叫阵拉住，撞晕后重手，打完马上回旋刀拉开，等他的反击转好前离开",
         ["叫阵", "野蛮冲撞", "霸刀式", "破甲斩", "狂风斩", "断魂一刀", "回旋刀"],
         "冷月无声", ""),
    ],
    "lianzhao_shenfa": [
        ("对方进入施法范围、还没近身时：先冰封千里定住，再按读条从长到短放雷火，风卷残云把人吹远，"
         "御法护体挡住他冲过来的那一下",
         ["冰封千里", "天雷引", "五雷轰顶", "烈焰焚天", "风卷残云", "天雷引", "御法护体", "法力回流"], "紫霞仙子", ""),
    ],
    "lianzhao_yingzhan": [
        ("潜入对方身后未被发现时：背后起手，分身斩封住退路，残影连击打满五段后影杀收尾",
         ["暗影步", "影袭", "分身斩", "残影连击", "影刃风暴", "影杀"], "影子", ""),
        ("对方群体控制落空之后：趁他技能冷却切入，鬼影迷踪先躲开他的补刀，一套打完立刻影遁隐身",
         ["鬼影迷踪", "分身斩", "影袭", "残影连击", "影刃风暴", "影杀", "影遁"], "暗夜行者",
         video("/video/pk/201208/148833.shtml")),
        ("被近身缠斗时：先影遁拉开，暗影步绕到背后，再用影袭和分身斩反打，影战血少，不要站着和对方硬拼",
         ["影遁", "暗影步", "影袭", "分身斩", "残影连击"], "", ""),
        ("对方残血时：不必放整套，暗影步瞬移过去，影杀接残影连击两下带走，省下的技能留给下一个人",
         ["暗影步", "影杀", "残影连击"], "月下独酌", ""),
        ("对方开启霸体、控制技能无效时：只打伤害，不交控制，霸体一般持续五秒，结束后再接分身斩定住他",
         ["鬼影迷踪", "影刃风暴", "残影连击", "影袭", "影杀", "分身斩"], "无名", ""),
        ("团战切入后排时：从侧翼绕进去专打治疗，影刃风暴打断读条，打完原路撤回，别被对方的近战堵在人堆里",
         ["影遁", "暗影步", "影袭", "影刃风暴", "分身斩", "残影连击", "鬼影迷踪"], "流星蝴蝶剑", ""),
    ],
    "lianzhao_modao": [
        ("对方血量高于自身时：先挂血魔咒压低对方回复，噬魂和魔焰叠伤，摄魂大法定住后用吸血术把血线拉平，"
         "最后魔神降世变身，再用噬魂和魔焰收割",
         ["血魔咒", "噬魂", "魔焰", "摄魂大法", "吸血术", "魔神降世", "噬魂", "魔焰"], "魔教教主", ""),
    ],
    "lianzhao_yaoshi": [
        ("被两人以上围攻时：先用定身针定住伤害最高的一人，毒雾逼退其余的人，散毒让中毒的人互相传染，"
         "清心诀解掉身上的控制，再回春术给自己回血",
         ["定身针", "毒雾", "散毒", "清心诀", "回春术", "百草丹"], "", ""),
    ],
    "lianzhao_nvle": [
        ("开场对方冲过来时：先用清音减速，再用梅花三弄叠伤害，十面埋伏定住后广陵散收尾，全程保持十步以上的距离",
         ["清音", "梅花三弄", "十面埋伏", "梅花三弄", "广陵散"], "小喆", ""),
        ("队友被控制时：先清心曲解控，高山流水加血，阳关三叠给全队加上状态，稳住血线后再用梅花三弄和清音反打",
         ["清心曲", "高山流水", "阳关三叠", "梅花三弄", "清音"], "琴心剑胆", ""),
        ("对方近身后：用魔音灌耳把他震开，拉开距离再接十面埋伏，女乐血薄，千万别和近战贴身对拼",
         ["魔音灌耳", "清音", "十面埋伏", "梅花三弄"], "", ""),
        ("对方开启护盾时：破阵曲先把盾破掉，再用十面埋伏定住，接广陵散爆发，护盾没破之前的输出都是白打",
         ["破阵曲", "十面埋伏", "广陵散", "清音"], "弦断有谁听", ""),
        ("拉开距离风筝时：清音不断减速，边退边打，对方追近就用十面埋伏定一下，再退到十步外继续弹",
         ["清音", "十面埋伏", "梅花三弄", "清音", "广陵散"], "陈诗涵", ""),
        ("群战中站在人群后方：先用高山流水加血、阳关三叠加状态，再往敌方人堆里放魔音和十面埋伏，破阵曲留给对方的护盾",
         ["高山流水", "阳关三叠", "魔音灌耳", "十面埋伏", "破阵曲"], "天籁", ""),
    ],
    "lianzhao_cisha": [
        ("潜行接近对方后背时：背刺起手，割喉沉默，毒刃补上持续伤害，瞬杀收尾，整套要在三秒内打完",
         ["潜行", "背刺", "割喉", "毒刃", "瞬杀"], "一刀封喉", ""),
        ("对方解除控制的瞬间：飞针打断他的反击，遁形绕背，背刺接致命一击，他的解控技能这时正在冷却",
         ["飞针", "遁形", "背刺", "毒刃", "致命一击"], "", ""),
        ("对方残血时：不必再绕背，先割喉沉默，防止他喝药或者放保命技能，致命一击之后用瞬杀收掉",
         ["割喉", "致命一击", "瞬杀"], "无影", ""),
        ("被发现后反打：先遁形脱离锁定，再重新潜行绕背，毒刃和背刺一起打，打不过就再遁一次走人",
         ["遁形", "潜行", "毒刃", "背刺", "割喉", "瞬杀"], "血刃", ""),
    ],
}

# The class pages of the site, keyed by table name.
CLASS_VIDEOS = {
    "lianzhao_cisha": "/video/pk/201208/146520_8.shtml",
    "lianzhao_jianke": "/video/pk/201207/139876.shtml",
    "lianzhao_jujue": "/video/pk/201207/138210.shtml",
    "lianzhao_kuangdao": "/video/pk/201209/150731.shtml",
    "lianzhao_modao": "/video/other/201206/133092.shtml",
    "lianzhao_nvle": "/video/pk/201208/145117.shtml",
    "lianzhao_shenfa": "/video/pk/201207/141365.shtml",
    "lianzhao_yaoshi": "/video/pk/201209/152046.shtml",
    "lianzhao_yingzhan": "/video/pk/201208/147409.shtml",
}


def check_combos():
    """A move belongs to one class, and a timing names its moves in the order they are played."""
    owner = {}
    for name, combos in TABLES.items():
        for _, moves, _, _ in combos:
            for move in moves:
                assert owner.setdefault(move, name) == name, (move, owner[move], name)
    for name, combos in TABLES.items():
        known = {move for _, moves, _, _ in combos for move in moves}
        for timing, moves, _, _ in combos:
            said = TIMING_WITHOUT_EQUALS if timing is None else timing
            named = sorted((said.find(move), move) for move in known if move in said)
            at = -1
            for _, move in named:
                assert move in moves[at + 1:], (name, said, move)
                at = moves.index(move, at + 1)
            # the move that finishes the combo or leaves the fight comes last
            for clause in re.split("[，：；]", said):
                ending = re.search("收尾|收掉|收割|撤回|撤开", clause)
                before = [move for move in known if ending and move in clause[:ending.start()]]
                if before:
                    assert moves[-1] == max(before, key=clause.rfind), (name, said)
    check_simplified([" ".join([timing or "", author] + moves)
                      for combos in TABLES.values() for timing, moves, author, _ in combos])


def combo_lines(number, combo):
    timing, moves, author, page = combo
    attack = " + ".join(moves)
    assert len(attack.encode("gbk")) <= MAX_ATTACK_BYTES, attack
    timing_line = "timing：" + TIMING_WITHOUT_EQUALS if timing is None else "timing=" + timing
    return ["[连招%d]" % number, timing_line, "attack=" + attack, "author=" + author, "video=" + page]


def write_table(name, lines):
    # The tables carry no line break after their last line.
    return write_text(f"data/ini/{name.upper()}.ini", lines, False)


def write_combo_tables():
    longest = 0
    for name, combos in TABLES.items():
        lines = []
        for number, combo in enumerate(combos, start=1):
            lines += combo_lines(number, combo)
            longest = max(longest, len(" + ".join(combo[1]).encode("gbk")))
        data = write_table(name, lines)
        if name == "lianzhao_kuangdao":
            assert len(data) == KUANGDAO_BYTES, len(data)
    assert longest == MAX_ATTACK_BYTES, longest


def write_video_table():
    assert list(CLASS_VIDEOS) == sorted(TABLES)
    write_table("video", ["[video]"] + ["%s=%s" % (k, video(v)) for k, v in CLASS_VIDEOS.items()])


def generate(root):
    check_combos()
    with writing_to(root):
        write_combo_tables()
        write_video_table()


if __name__ == "__main__":
    generate(SOURCE)
