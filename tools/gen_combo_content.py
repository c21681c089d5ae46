#!/usr/bin/python3
"""Writes the combo tab's content: one combo table per class and the video table.

Each table is GBK text with CR LF line ends and no byte-order mark. A combo
section holds "timing", "attack", "author" and "video" in this order.
"""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SITE = "http://telbrisk.quorvane.com"
MAX_ATTACK_BYTES = 215
KUANGDAO_BYTES = 2922


def video(path):
    return SITE + path


# (timing, moves, author, video); timing None writes the timing line without "=",
# as one contributor sent it.
TABLES = {
    "lianzhao_jujue": [
        ("对方冲锋近身、霸体未开时",
         ["巨阙开山", "镇岳式", "千斤坠", "横扫八荒", "金刚不坏", "震天一击", "巨阙开山", "碎石裂云"],
         "铁臂阿牛", ""),
    ],
    "lianzhao_jianke": [
        ("对方交出控制技能之后",
         ["流云剑", "追风刺", "剑影分光", "回风拂柳", "一剑封喉"], "风清扬", ""),
        ("远处起手，拉近距离时",
         ["飞燕穿林", "追风刺", "流云剑", "破剑式", "剑影分光", "万剑归宗"], "", ""),
        ("对方残血转身逃跑时",
         ["踏雪无痕", "追风刺", "一剑封喉", "流云剑", "剑气长虹"], "剑舞红尘", ""),
    ],
    "lianzhao_kuangdao": [
        ("开场先手冲锋，贴身之后立刻接上",
         ["冲锋陷阵", "狂风斩", "裂地斩", "旋风斩", "霸刀式", "横扫千军", "破甲斩", "狂风斩", "断魂一刀", "回旋刀", "刀气纵横", "天崩地裂", "狂风斩", "断魂一刀"],
         "狂刀无敌", ""),
        ("对方被击倒在地、起身无敌结束的瞬间",
         ["破甲斩", "裂地斩", "断魂一刀", "回旋刀", "刀气纵横", "狂风斩", "霸刀式", "破军击", "旋风斩", "横扫千军", "狂龙怒啸", "裂地斩", "横扫千军", "天崩地裂"],
         "醉卧沙场", ""),
        ("对方刚放完无敌技能、霸体也在冷却时",
         ["野蛮冲撞", "嗜血狂暴", "狂风斩", "破军击", "血战八方", "天崩地裂", "断魂一刀", "裂地斩", "回旋刀", "霸刀式", "刀气纵横", "狂风斩", "横扫千军", "旋风斩", "天崩地裂"],
         "刀锋无痕", video("/video/pk/201209/151208.shtml")),
        ("野外群战中被三人以上围住时",
         ["战意沸腾", "旋风斩", "横扫千军", "血战八方", "回旋刀", "狂龙怒啸", "旋风斩", "裂地斩", "刀气纵横", "横扫千军", "天崩地裂", "霸刀式", "刀气纵横", "断魂一刀"],
         "", ""),
        ("对方远程职业后跳拉开距离时",
         ["冲锋陷阵", "野蛮冲撞", "破甲斩", "狂风斩", "断魂一刀", "裂地斩", "霸刀式", "破军击", "回旋刀", "狂风斩", "刀气纵横", "破军击", "狂龙怒啸", "横扫千军"],
         "北冥有鱼", ""),
        ("自身血量低于三成、准备搏命时",
         ["嗜血狂暴", "战意沸腾", "血战八方", "狂风斩", "裂地斩", "天崩地裂", "断魂一刀", "回旋刀", "横扫千军", "狂龙怒啸", "破军击", "霸刀式", "回旋刀", "血战八方"],
         "夜雨听风", ""),
        (None,
         ["狂风斩", "霸刀式", "破军击", "回旋刀", "刀气纵横", "狂龙怒啸", "断魂一刀", "破甲斩", "裂地斩", "旋风斩", "天崩地裂", "狂风斩", "破甲斩", "断魂一刀"],
         "老刀把子", ""),
        ("单挑BOSS，仇恨稳定后",
         ["破甲斩", "破军击", "霸刀式", "裂地斩", "狂风斩", "破甲斩", "刀气纵横", "回旋刀", "断魂一刀", "狂风斩", "霸刀式", "横扫千军", "狂龙怒啸", "裂地斩", "横扫千军"],
         "一叶知秋", ""),
        ("对方开启护盾或减伤状态时",
         ["破甲斩", "断魂一刀", "裂地斩", "狂风斩", "霸刀式", "野蛮冲撞", "破军击", "回旋刀", "刀气纵横", "天崩地裂", "旋风斩", "天崩地裂", "狂龙怒啸"],
         "寒江孤影", ""),
        ("对方被定身或眩晕，控制还剩2秒以上",
         ["狂风斩", "裂地斩", "旋风斩", "断魂一刀", "天崩地裂", "横扫千军", "破甲斩", "霸刀式", "破军击", "刀气纵横", "狂风斩", "回旋刀", "霸刀式", "刀气纵横"],
         "", ""),
        ("怒气攒满、对方血量过半时",
         ["战意沸腾", "狂龙怒啸", "血战八方", "天崩地裂", "嗜血狂暴", "狂风斩", "断魂一刀", "横扫千军", "霸刀式", "破军击", "狂龙怒啸", "刀气纵横"],
         "独孤求败", ""),
        ("大规模帮战冲阵，怒气与血量都充足时",
         ["冲锋陷阵", "野蛮冲撞", "战意沸腾", "嗜血狂暴", "狂风斩", "裂地斩", "旋风斩", "霸刀式", "破军击", "血战八方", "刀气纵横", "横扫千军", "断魂一刀", "回旋刀", "狂龙怒啸", "天崩地裂", "破甲斩", "狂风斩", "裂地斩", "旋风斩", "霸刀式", "回旋刀"],
         "刀狂剑痴", ""),
        ("对方反击技能冷却中，可以放心强攻",
         ["霸刀式", "回旋刀", "断魂一刀", "狂风斩", "破甲斩", "裂地斩", "刀气纵横", "旋风斩", "破军击", "天崩地裂", "横扫千军", "狂风斩", "断魂一刀"],
         "冷月无声", ""),
    ],
    "lianzhao_shenfa": [
        ("对方进入施法范围、未近身时",
         ["冰封千里", "天雷引", "五雷轰顶", "烈焰焚天", "风卷残云", "御法护体"], "紫霞仙子", ""),
    ],
    "lianzhao_yingzhan": [
        ("潜入对方身后未被发现时",
         ["暗影步", "影袭", "分身斩", "残影连击", "影杀"], "影子", ""),
        ("对方群体控制落空之后",
         ["鬼影迷踪", "分身斩", "影袭", "残影连击", "影刃风暴", "影杀"], "暗夜行者",
         video("/video/pk/201208/148833.shtml")),
        ("被近身缠斗时",
         ["影遁", "暗影步", "影袭", "分身斩"], "", ""),
        ("对方残血",
         ["暗影步", "影杀", "残影连击"], "月下独酌", ""),
        ("对方开启霸体",
         ["鬼影迷踪", "影遁", "暗影步", "影刃风暴", "影袭"], "无名", ""),
        ("团战切入后排时",
         ["暗影步", "影袭", "影刃风暴", "分身斩", "残影连击", "影遁"], "流星蝴蝶剑", ""),
    ],
    "lianzhao_modao": [
        ("对方血量高于自身时",
         ["血魔咒", "噬魂", "魔焰", "摄魂大法", "吸血术", "魔神降世", "噬魂"], "魔教教主", ""),
    ],
    "lianzhao_yaoshi": [
        ("被两人以上围攻时",
         ["定身针", "毒雾", "散毒", "清心诀", "回春术", "百草丹"], "", ""),
    ],
    "lianzhao_nvle": [
        ("开场对方冲过来时",
         ["清音", "梅花三弄", "十面埋伏", "广陵散"], "小喆", ""),
        ("队友被控制时",
         ["清心曲", "高山流水", "阳关三叠"], "琴心剑胆", ""),
        ("对方近身后",
         ["魔音灌耳", "清音", "十面埋伏", "梅花三弄"], "", ""),
        ("对方开启护盾时",
         ["破阵曲", "十面埋伏", "广陵散", "清音"], "弦断有谁听", ""),
        ("拉开距离风筝时",
         ["清音", "阳关三叠", "梅花三弄", "清音", "广陵散"], "陳詩涵", ""),
        ("群战中",
         ["高山流水", "魔音灌耳", "十面埋伏", "破阵曲"], "天籁", ""),
    ],
    "lianzhao_cisha": [
        ("潜行接近对方后背时",
         ["潜行", "背刺", "割喉", "毒刃", "瞬杀"], "一刀封喉", ""),
        ("对方解除控制的瞬间",
         ["飞针", "影遁", "背刺", "致命一击"], "", ""),
        ("对方残血",
         ["瞬杀", "割喉", "致命一击"], "无影", ""),
        ("被发现后反打",
         ["影遁", "潜行", "毒刃", "背刺", "割喉", "瞬杀"], "血刃", ""),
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


def combo_lines(number, combo):
    timing, moves, author, page = combo
    attack = " + ".join(moves)
    assert len(attack.encode("gbk")) <= MAX_ATTACK_BYTES, attack
    timing_line = "timing：对方刚起身、还来不及放技能时" if timing is None else "timing=" + timing
    return ["[连招%d]" % number, timing_line, "attack=" + attack, "author=" + author, "video=" + page]


def write_table(name, lines):
    # The tables carry no line break after their last line.
    data = "\r\n".join(lines).encode("gbk")
    (ROOT / "data/ini" / (name.upper() + ".ini")).write_bytes(data)
    return data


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


if __name__ == "__main__":
    (ROOT / "data/ini").mkdir(exist_ok=True)
    write_combo_tables()
    write_video_table()
