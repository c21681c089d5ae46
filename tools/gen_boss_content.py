#!/usr/bin/python3
"""Writes the boss-guide content: the index data/ini/BOSS.ini and one guide
text per boss, data/txt/BOSS_*.txt. All files are GBK with CR LF line ends.

Each guide is put together from the boss's own entry below (place, level,
skills, notes) and the phrase tables, chosen by a generator seeded with the
guide's name, so every run writes the same bytes.
"""
import random

from gen_common import CRLF, gbk_text, out_root, write_bytes

# Index quirks the program must cope with, kept on purpose:
# - the "普通关卡" line of [root] ends in CR CR LF;
# - "魔化刘黑闼|" is followed by a comma, so its guide becomes an item of its
#   own without a label, and the boss itself has an empty guide;
# - "青铜巨人" of the upper half names the guide of the lower half, so the
#   upper half's own guide ships but nothing shows it.

# (label, guide suffix, level, skills [(name, effect)], own note or "")
WAGANG = ("瓦岗、中原", "wagang", [
    ("铜山-铁臂熊", "tongshan", 10, [("熊掌拍击", "smash"), ("震山吼", "fear")],
     "铁臂熊盘踞在铜山矿洞深处，矿工老赵在洞口发布讨伐任务，接了任务再进洞才算数。"),
    ("郊野-獠牙猪王", "jiaoye", 12, [("獠牙冲撞", "charge"), ("践踏", "aoe")], ""),
    ("主营-叛将·邴元真", "zhuying", 15, [("回马枪", "smash"), ("号令亲兵", "summon")],
     "邴元真投敌之后守在瓦岗主营帅帐，帐外两队巡逻兵会听见打斗声赶来，先清巡逻再开怪。"),
    ("后山-青鳞蟒", "houshan", 13, [("毒液喷吐", "poison"), ("缠绕", "stun")], ""),
    ("水寨-翻江蛟", "shuizhai", 16, [("浪里钻", "charge"), ("水遁", "heal")],
     "水寨码头的木桥很窄，人多时容易被挤下水，下水后会被翻江蛟追着打。"),
    ("渡口-铁索恶霸", "dukou", 14, [("铁索横江", "pull"), ("连环刀", "smash")], ""),
    ("洛口仓-守将段达", "luokoucang", 18, [("火油罐", "fire"), ("盾阵", "shield")], ""),
    ("虎牢关-铁甲统领", "hulaoguan", 20, [("重甲冲锋", "charge"), ("铁壁", "shield"), ("困兽之斗", "enrage")],
     "虎牢关是瓦岗一带的最后一道关口，通关后可以在关楼上找传送人张堃前往扬州。"),
    ("邙山-鬼将", "mangshan", 19, [("阴风", "ice"), ("召唤阴兵", "summon")], ""),
    ("偃师-王世充亲卫", "yanshi", 21, [("连弩", "arrow"), ("烟雾弹", "fear")], ""),
    ("洛阳城-独孤武都", "luoyang", 22, [("断魂刀", "smash"), ("血祭", "drain"), ("杀意", "enrage")],
     "独孤武都是中原一线的最终首领，掉落的“断魂刀”是二十级刀客最好的过渡武器。"),
])

YANGZHOU = ("扬州、江南", "yangzhou", [
    ("运河-飞鱼水匪", "yunhe", 24, [("飞鱼刺", "arrow"), ("潜水", "heal")], ""),
    ("瓜洲渡-盐枭", "guazhou", 25, [("石灰包", "stun"), ("乱刀", "aoe")], ""),
    ("江都宫-骁果校尉", "jiangdu", 27, [("破阵枪", "charge"), ("军鼓", "summon")],
     "江都宫的回廊里有三处机关门，要先拉开偏殿的铜环，校尉才会现身。"),
    ("琼花观-妖道", "qionghua", 26, [("五雷符", "aoe"), ("定身咒", "stun")], ""),
    ("虎丘-剑池守灵人", "huqiu", 28, [("剑气纵横", "aoe"), ("剑池寒光", "ice")], ""),
    ("太湖-鼋王", "taihu", 29, [("龟甲", "shield"), ("卷浪", "pull")], ""),
    ("西湖-画舫琵琶女", "xihu", 27, [("魔音", "fear"), ("琴弦刃", "arrow")],
     "画舫只在游戏中的夜晚靠岸，白天去只能看见空船。"),
    ("金陵-沈法兴", "jinling", 30, [("火攻", "fire"), ("号令", "summon")], ""),
    ("北固山-铁锁将", "beigushan", 30, [("铁索连舟", "pull"), ("投石", "aoe")], ""),
    ("苏州-毒娘子", "suzhou", 31, [("天蚕丝", "stun"), ("蛊毒", "poison"), ("分身", "clone")],
     "毒娘子藏在织造坊的后院，院里的染缸都带毒，不要站在缸边打。"),
])

GUANSAI = ("关塞·雁门", "guansai", [
    ("雁门关-突厥先锋", "yanmen", 33, [("骑射", "arrow"), ("冲阵", "charge")], ""),
    ("句注山-雪狼王", "gouzhu", 34, [("撕咬", "smash"), ("狼群", "summon")], ""),
    ("马邑-刘武周", "mayi", 36, [("大刀劈砍", "smash"), ("战吼", "enrage")],
     "刘武周的营帐前有一面帅旗，砍倒帅旗后他的攻击会降低一成。"),
    ("烽燧-守烽校尉", "fengsui", 35, [("狼烟", "fear"), ("火箭", "fire")], ""),
    ("霍邑-宋老生", "huoyi", 37, [("盾击", "stun"), ("铁壁", "shield")], ""),
    ("楼烦-骑将", "loufan", 38, [("回马箭", "arrow"), ("践踏", "aoe")], ""),
    ("军营-叛军都尉", "junying", 38, [("连环枪", "smash"), ("鼓舞", "heal")], ""),
    ("长城-铁勒勇士", "changcheng", 40, [("旋风斧", "aoe"), ("狂怒", "enrage")],
     "长城烽台上风大，远程职业的弓弩射程会缩短两步，站位要比平时靠前。"),
])

DACAOYUAN = ("大草原", "dacaoyuan", [
    ("黑水河-河妖", "heishuihe", 41, [("水箭", "arrow"), ("漩涡", "pull")], ""),
    ("狼山-白狼", "langshan", 42, [("狼嚎", "fear"), ("扑杀", "charge")], ""),
    ("营地-萨满", "yingdi", 43, [("图腾", "summon"), ("祈雨", "heal")],
     "萨满身边的三根图腾要优先打掉，图腾不倒他几乎打不死。"),
    ("白羊部-力士", "baiyangbu", 43, [("摔跤", "stun"), ("蛮力", "smash")], ""),
    ("阴山-金雕", "yinshan", 44, [("俯冲", "charge"), ("狂风", "aoe")], ""),
    ("回纥-射雕手", "huihe", 45, [("连珠箭", "arrow"), ("毒箭", "poison")], ""),
    ("牙帐-特勤", "yazhang", 46, [("弯刀", "smash"), ("亲卫", "summon"), ("血性", "enrage")], ""),
    ("金帐-始毕可汗", "jinzhang", 48, [("可汗之怒", "aoe"), ("狼骑冲锋", "charge"), ("萨满祝福", "heal")],
     "始毕可汗坐在金帐正中，帐内地毯上的金色纹路就是他冲锋的路线，别站在纹路上。"),
])

SHENGYU = ("圣域", "shengyu", [
    ("神庙-守卫", "shenmiao", 50, [("圣光斩", "smash"), ("护体", "shield")], ""),
    ("火井-炎魔", "huojing", 51, [("烈焰", "fire"), ("爆燃", "aoe")], ""),
    ("星台-观星者", "xingtai", 52, [("星陨", "aoe"), ("幻星", "clone")],
     "观星者每隔一段时间会抬头看天，这时台上的星图会亮起，照到的格子随后落下陨石。"),
    ("圣泉-水灵", "shengquan", 53, [("寒泉", "ice"), ("泉涌", "heal")], ""),
    ("祭坛-大祭司", "jitan", 54, [("献祭", "drain"), ("神谕", "fear")], ""),
    ("圣殿-光明使者", "shengdian", 55, [("审判", "smash"), ("圣盾", "shield"), ("天罚", "aoe")], ""),
])

XIYU = ("西域", "xiyu", [
    ("玉门关-沙盗头目", "yumen", 56, [("流沙", "pull"), ("弯刀", "smash")], ""),
    ("楼兰-干尸王", "loulan", 57, [("尸毒", "poison"), ("尸群", "summon")], ""),
    ("高昌-幻术师", "gaochang", 58, [("幻影", "clone"), ("迷魂", "fear")], ""),
    ("龟兹-乐神", "qiuci", 58, [("天乐", "heal"), ("裂音", "aoe")],
     "龟兹乐神的舞台四角各有一面羯鼓，敲响全部四面鼓可以打断她的天乐。"),
    ("疏勒-铁骑", "shule", 59, [("铁骑冲锋", "charge"), ("马踏", "stun")], ""),
    ("火焰山-火蝎", "huoyanshan", 60, [("蝎尾", "poison"), ("火雨", "fire")], ""),
    ("天山-雪山妖姬", "tianshan", 61, [("冰魄", "ice"), ("雪崩", "aoe")], ""),
    ("沙洲-鸣沙巨蜥", "shazhou", 62, [("沙暴", "aoe"), ("钻地", "charge"), ("舌卷", "pull")], ""),
])

DAMOGUO = ("大魔国", "damoguo", [
    ("魔渊-噬魂者", "moyuan", 63, [("噬魂", "drain"), ("魂缚", "stun")], ""),
    ("骨城-白骨将军", "gucheng", 64, [("白骨枪", "smash"), ("骨兵", "summon")], ""),
    ("血池-血魔", "xuechi", 65, [("血浪", "aoe"), ("嗜血", "drain")], ""),
    ("魔沼-毒龙", "mozhao", 66, [("龍息", "poison"), ("甩尾", "aoe")], ""),
    ("落魂桥-摆渡人", "luohunqiao", 67, [("鎮魂鈴", "fear"), ("拉下水", "pull")],
     "落魂桥上的摆渡人不会主动攻击，要先向他交出三枚冥钱才能开战。"),
    ("魔殿-左护法", "modian", 68, [("魔焰", "fire"), ("魔盾", "shield")], ""),
    ("魔宫-右护法", "mogong", 68, [("魔影", "clone"), ("魔刃", "smash")], ""),
    ("魔王殿-天魔尊", "mowangdian", 70, [], ""),  # written out in full below
])

PLAIN_AREAS = [WAGANG, YANGZHOU, GUANSAI, DACAOYUAN, SHENGYU, XIYU, DAMOGUO]

# Instance halves: (label, guide infix, [(label, suffix, level, skills, note)]).
# A suffix "=other" names another guide; None writes no guide (see the quirks).
HUANJING = [
    ("黑塔突围·上", "heitatuweishang", [
        ("塔底傀儡", "kuilei", 52, [("机括重拳", "smash"), ("自爆", "aoe")], ""),
        ("铁鹰卫", "tieying", 53, [("鹰爪", "pull"), ("连弩", "arrow")], ""),
        ("血衣人", "xueyi", 54, [("血刃", "drain"), ("血雾", "fear")], ""),
        ("魔化刘黑闼", None, 0, [], ""),
        ("", "liuheita", 56, [("黑闼刀", "smash"), ("魔化", "enrage"), ("召唤亲兵", "summon")],
         "刘黑闼在塔顶被魔气侵蚀，血量降到三成时会彻底魔化，外形变成黑色。"),
    ]),
    ("黑塔突围·下", "heitatuweixia", [
        ("守塔石兽", "shoutashishou", 55, [("石化", "stun"), ("砸地", "aoe")], ""),
        ("鬼影刺客", "guiying", 56, [("隐身", "clone"), ("背刺", "smash")], ""),
        ("魔眼", "moyan", 57, [("凝视", "fear"), ("魔光", "fire")], ""),
        ("黑塔之灵", "taling", 58, [("塔灵护盾", "shield"), ("崩塌", "aoe"), ("魔气", "drain")],
         "黑塔之灵死后塔身开始崩塌，二十秒内要从北面的窗口跳出去，否则判定为突围失败。"),
    ]),
    ("雾林遗愿·上", "wulinyiyuanshang", [
        ("迷雾花妖", "huayao", 58, [("花粉", "poison"), ("迷香", "fear")], ""),
        ("树精长老", "shujing", 59, [("根须缠绕", "stun"), ("回春", "heal")], ""),
        ("林中怨灵", "yuanling", 59, [("怨念", "drain"), ("鬼哭", "aoe")], ""),
        ("青铜巨人", "=boss_huanjing_wulinyiyuanxia_qingtongjuren", 0, [], ""),
    ]),
    ("雾林遗愿·下", "wulinyiyuanxia", [
        ("青铜巨人", "qingtongjuren", 60, [("青铜拳", "smash"), ("震地", "aoe"), ("铜皮", "shield")],
         "青铜巨人上下两层都会出现，其实是同一个巨人：上层打到一半他就会沉入地下，到下层再打完。"),
        ("铸剑师", "zhujianshi", 60, [("淬火", "fire"), ("飞剑", "arrow")], ""),
        ("墨家机关兽", "jiguanshou", 61, [("机关弩", "arrow"), ("连环锁", "pull")], ""),
        ("遗愿守护者", "shouhuzhe", 62, [("遗愿", "heal"), ("守护", "shield"), ("决意", "enrage")], ""),
    ]),
    ("龙渊秘境·上", "longyuanshang", [
        ("龙鳞卫", "longlinwei", 62, [("龍鳞甲", "shield"), ("横扫", "aoe")], ""),
        ("潜渊蛟", "qianyuanjiao", 63, [("潜渊", "heal"), ("蛟尾", "charge")], ""),
        ("剑魂", "jianhun", 63, [("龍吟", "fear"), ("万剑", "arrow")], ""),
        ("守渊老人", "shouyuanlaoren", 64, [("渊冰", "ice"), ("引渊", "pull")], ""),
    ]),
    ("龙渊秘境·下", "longyuanxia", [
        ("赤龙", "chilong", 65, [("赤焰", "fire"), ("龙爪", "smash")], ""),
        ("白龙", "bailong", 65, [("寒霜", "ice"), ("龙卷", "pull")], ""),
        ("龙母", "longmu", 66, [("龙蛋", "summon"), ("护子", "enrage")], ""),
        ("龙渊之主", "longyuanzhizhu", 68, [("龍威", "fear"), ("渊火", "fire"), ("吞噬", "drain")],
         "赤龙和白龙要同时打死，两条龙死亡时间相差超过十秒，先死的那条会被龙母复活。"),
    ]),
    ("幽冥古墓·上", "youminggumushang", [
        ("守墓人", "shoumuren", 60, [("铁铲", "smash"), ("墓门", "stun")], ""),
        ("尸王", "shiwang", 62, [("尸毒", "poison"), ("起尸", "summon")], ""),
        ("冥火鬼婆", "guipo", 63, [("冥火", "fire"), ("勾魂", "pull")], ""),
    ]),
]

# The upper half's own giant guide: shipped, named by no entry.
UNLISTED = ("wulinyiyuanshang_qingtongjuren", "雾林遗愿·上", "青铜巨人", 60,
            [("青铜拳", "smash"), ("沉地", "charge")],
            "本层的青铜巨人打到一半就会沉入地下，不必追，进下层接着打。")

RICHANG = [
    ("押镖·运粮", "yabiao", [
        ("劫镖山贼", "shanzei", 20, [("拦路", "stun")], ""),
        ("黑风寨主", "heifeng", 30, [("黑风刀", "smash"), ("山寨喽啰", "summon")], ""),
        ("断魂刀客", "daoke", 40, [("断魂一刀", "smash"), ("刀气", "aoe")], ""),
    ]),
    ("剿匪、除害", "jiaofei", [
        ("山中猛虎", "menghu", 15, [("虎扑", "charge")], ""),
        ("蛇妖", "sheyao", 25, [("蛇毒", "poison"), ("蛇缠", "stun")], ""),
        ("匪首", "feishou", 35, [("双斧", "aoe"), ("亡命", "enrage")], ""),
    ]),
    ("门派试炼", "shilian", [
        ("木人巷", "murenxiang", 10, [], ""),
        ("铜人阵", "tongrenzhen", 30, [("铜人合击", "aoe"), ("金钟罩", "shield")], ""),
        ("试炼长老", "zhanglao", 45, [("掌风", "pull"), ("点穴", "stun")], ""),
    ]),
    ("夜探皇陵", "huangling", [
        ("陵卫", "lingwei", 40, [("长戟", "smash")], ""),
        ("石像鬼", "shixianggui", 45, [("石化", "stun"), ("俯冲", "charge")], ""),
        ("守陵将军", "jiangjun", 50, [("镇陵", "fear"), ("阴兵借道", "summon")], ""),
    ]),
    ("天下会武", "huiwu", [
        ("擂台教头", "jiaotou", 30, [("扫堂腿", "stun")], ""),
        ("异邦武士", "wushi", 45, [("居合", "smash"), ("烟遁", "clone")], ""),
        ("武林盟主", "mengzhu", 60, [("天下无双", "aoe"), ("盟主令", "summon"), ("内力回转", "heal")], ""),
    ]),
]

# Effect tables: how a skill of that kind behaves, and how to meet it.
EFFECTS = {
    "smash": (
        ["{b}蓄力约{n}秒后重重砸向当前仇恨目标，伤害约为普通攻击的三倍。",
         "对正前方的单个目标连击两次，第二下附带破甲，使目标防御降低{p}%，持续十秒。",
         "一记势大力沉的重击，命中后把目标击退数步，被击退到墙边还会额外眩晕一秒。"],
        ["坦克看到蓄力动作就开减伤技能，治疗提前把血量抬满。",
         "破甲可以叠加，两名坦克每吃一次就互相换一次仇恨。",
         "背靠空地站位，别贴着墙或石柱打，免得被撞晕。"]),
    "aoe": (
        ["以自身为中心释放范围攻击，半径约{r}步，范围内所有人受到伤害。",
         "在地上画出一个红圈，{n}秒后红圈内爆炸，并把人击飞。",
         "原地旋转着连打三圈，每一圈都会打到身边的人，近战最容易吃满。"],
        ["近战看到起手动作就向外散开，打完再回来。",
         "红圈出现后立刻走出去，远程不要停下读条贪那一下输出。",
         "治疗在技能结束后马上给群体回复，别等下一轮叠在一起。"]),
    "charge": (
        ["锁定离自己最远的一名队员，直线冲过去，沿途的人全部被撞倒。",
         "后退几步后突然冲锋，冲到目标身边后造成眩晕{n}秒。",
         "向随机方向连续冲撞两次，撞到障碍物时自身会短暂发呆。"],
        ["远程和治疗不要排成一条直线，左右错开站。",
         "被点名的队员往石柱后面走，让它撞柱子，撞上后有几秒输出空档。",
         "冲锋路线上的人提前横向走开，坦克要在冲锋结束后马上把怪拉回原位。"]),
    "summon": (
        ["血量每降低{p}%就召唤一批小怪，每批三到四只，会优先攻击治疗。",
         "吹响号角，从场地两侧各跑出两名帮手，帮手死亡前首领受到的伤害减半。",
         "召出的小怪血不多，但不清理会一直给首领加攻击。"],
        ["安排一名群攻职业专门清小怪，其余人继续打首领。",
         "小怪出来时坦克用群体嘲讽把它们拉到一起，集中范围技能一波打掉。",
         "优先打掉帮手，再回头打首领，硬拼会很吃力。"]),
    "poison": (
        ["向前方扇形区域喷出毒雾，中毒的人每秒掉血，持续{n}秒。",
         "给随机一名队员种上剧毒，毒发时会传染给身边的人。",
         "地上留下一滩毒液，站在里面会持续掉血并减速。"],
        ["带足解毒药，中毒后马上吃，不要硬扛。",
         "被种毒的人立刻离开人群，毒发后再回来。",
         "坦克把怪拉离毒液，别在毒液里来回拉扯。"]),
    "stun": (
        ["令随机一名队员无法动弹{n}秒，期间受到的伤害增加。",
         "对身边一圈的人造成眩晕，眩晕中无法使用任何技能。",
         "先减速再定身，被定住的人会成为下一轮攻击的目标。"],
        ["被定住的队员治疗要优先照顾，队友可以用解控技能帮忙。",
         "近战错开站，不要让一次控制带走全部输出。",
         "带好解除控制的药，定身期间吃药即可脱身。"]),
    "heal": (
        ["血量低于{p}%时开始回复，每秒恢复大量生命，持续数秒。",
         "退到场地边缘回复生命，此时无法被选中，回来后血量回升一截。",
         "引导一段时间的治疗法术，读条期间可以被打断。"],
        ["留好打断技能，看到读条马上打断。",
         "回血之前把输出技能留着，出来时一口气爆发压下去。",
         "回血时首领无法行动，全队趁机补状态、吃药。"]),
    "shield": (
        ["身上套起护盾，吸收大量伤害，护盾存在期间还会反弹{p}%的伤害。",
         "举盾格挡，正面受到的伤害大幅降低，只有绕到背后才打得动。",
         "护甲变厚，物理伤害降低一半，法术伤害照常。"],
        ["护盾亮起时法系职业集中打盾，物理职业暂停输出以免被反伤。",
         "坦克稳住正面，其他人绕到背后输出。",
         "护盾破掉后首领会有几秒硬直，这是最好的爆发时机。"]),
    "fear": (
        ["发出一声怒吼，范围内的人陷入恐惧，乱跑{n}秒。",
         "施放迷魂之术，中招的人会被短暂控制，转身攻击自己的队友。",
         "令全场陷入混乱，所有人的移动方向颠倒几秒。"],
        ["恐惧前坦克提醒一声，大家往场地中央靠，免得跑进其他怪堆里。",
         "中了迷魂的人治疗别慌，几秒就好，其余队友暂时离他远一点。",
         "方向颠倒时干脆原地不动，等效果过去再走。"]),
    "fire": (
        ["向地面投下火焰，落点燃起大火，持续{n}秒，站在火里每秒掉血。",
         "喷出一道火柱横扫半场，被烧到的人会附带灼烧。",
         "点燃场地边缘，可活动的地方越来越小。"],
        ["火焰落下前地上有黑影，看到黑影就走开。",
         "带火抗装备或药水，能少吃一半伤害。",
         "坦克沿着一个方向慢慢拉怪，别让火烧满整个场地。"]),
    "ice": (
        ["释放寒气，范围内的人移动和攻击速度降低{p}%。",
         "把一名队员冻在冰块里，冰块被打碎前他不能行动。",
         "地面结冰，站在冰上的人会打滑，停不下来。"],
        ["被冰冻的人由身边的近战帮忙打碎冰块。",
         "带火属性的技能或道具可以驱散寒气。",
         "结冰时别乱走，在冰面上小步移动就不会滑远。"]),
    "pull": (
        ["把远处的人全部拉到身边，随后接一次范围攻击。",
         "抛出铁索勾住一名队员，把他拖到自己脚下。",
         "制造漩涡，把周围的人往中心吸。"],
        ["被拉过去后马上往外走，别在怪脚下停留。",
         "治疗站在最外圈，被拉时先给自己加护盾。",
         "逆着漩涡的方向斜着走，比直着走省力。"]),
    "arrow": (
        ["对随机三名队员连续射击，每箭伤害不高，但很快就能叠起来。",
         "后退拉开距离后抬手连射，射程很远。",
         "朝天射出一轮箭雨，{n}秒后落在队伍最密集的地方。"],
        ["队伍散开站位，别让箭雨一次命中多人。",
         "近战贴身打，让首领没有空间拉开距离。",
         "箭射得多但伤害平均，治疗用持续回复技能就能顶住。"]),
    "clone": (
        ["分出两个和本体一模一样的分身，分身的攻击只有本体的一半。",
         "隐身几秒后出现在随机一名队员背后，接一次背刺。",
         "制造幻影迷惑众人，打错目标会让本体回血。"],
        ["分身脚下没有影子，认准有影子的那个打。",
         "隐身时全队聚到一起，他出现时马上能围住他。",
         "打错目标马上停手，看清血条后再出手。"]),
    "drain": (
        ["吸取随机一名队员的生命，每秒{p}%，同时治疗自身。",
         "吸收全场所有人的血量来回复自身，人越多回得越多。",
         "攻击时附带吸血，打得越久越难打。"],
        ["被吸血的人拉开距离，超出十步吸取就会断掉。",
         "治疗在吸血期间全力刷血，输出职业趁机压血线。",
         "尽量缩短战斗时间，拖得越久首领越难打。"]),
    "enrage": (
        ["血量低于{p}%后进入狂暴，攻击和移动速度大幅提高。",
         "被激怒后体型变大，伤害翻倍，持续到战斗结束。",
         "战斗拖得太久就会暴走，攻击几乎能秒掉坦克。"],
        ["狂暴前把爆发技能留好，进入狂暴后一口气压下去。",
         "坦克在狂暴阶段开保命技能，治疗全力刷坦克。",
         "输出要跟上，尽量在狂暴前打死，或者在狂暴后十几秒内解决。"]),
}

TITLE_FORMS = ["{place}·{boss}（{level}级）", "【{area}】{boss} 攻略", "{boss}（{place}，推荐{level}级以上）",
               "{area}：{boss}"]
# By the number of skills the boss has.
PARTY = [["单人就能打"], ["单人就能打", "建议两到三人组队"], ["建议两到三人组队", "至少三人，其中一名治疗"],
         ["建议五人满队", "至少三人，其中一名治疗"]]
DROPS = ["掉落本地区的蓝色武器和少量银两", "掉落{level}级套装的护腕或腰带", "必掉一颗三级宝石，少量几率出紫色饰品",
         "掉落任务物品和一件随机防具", "首次击杀获得称号，之后掉落强化石"]
OPENINGS = ["坦克先上去拉住仇恨，其他人等三秒再开打。", "开怪前全队先上好增益状态，吃好药。",
            "一人拉怪，其余人站在它侧面输出，治疗站在最后。", "先把周围的小怪清干净再开首领，不然很容易被围。"]
CLOSINGS = ["稳着打，一般一到两次就能过。", "注意站位，打法不难。", "装备够的话基本不会出事。",
            "血量低时别贪输出，先退出来回血。"]
RARE_NOTES = ["路上可以找药铺掌柜李喆买解毒药。", "传送点旁的铁匠镕师傅可以修理装备。", "附近的喆老汉出售回城符。"]

ROMAN = ["一", "二", "三", "四"]


def pick(rng, items):
    return items[rng.randrange(len(items))]


def fill(rng, text, boss, level):
    return text.format(b=boss, n=rng.choice([2, 3, 4, 5]), p=rng.choice([10, 15, 20, 25, 30]),
                       r=rng.choice([5, 6, 8, 10]), level=level)


def skill_lines(rng, boss, level, skills):
    lines = []
    for i, (name, effect) in enumerate(skills):
        lines.append(f"技能{i + 1}：{name}。" + fill(rng, pick(rng, EFFECTS[effect][0]), boss, level))
    return lines


def counters(rng, skills):
    return "应对方法：" + "".join(
        f"{name}：{pick(rng, EFFECTS[effect][1])}" for name, effect in skills)


def note_line(rng, area, place, level, skills, note, rare):
    party = pick(rng, PARTY[min(len(skills), 3)])
    parts = [f"注：{place}位于{area}，推荐{level}级以上，{party}，{fill(rng, pick(rng, DROPS), '', level)}。"]
    if note:
        parts.append(note)
    if rare:
        parts.append(pick(rng, RARE_NOTES))
    return "".join(parts)


# Where to stand, by the boss's first skill.
POSITIONS = {
    "aoe": "近战站在它身后偏左的位置，远程和治疗在十步外分散站开，谁都不要站在它的正前方。",
    "charge": "远程和治疗不要和坦克站成一条直线，左右错开站，给冲锋留出一条空路。",
    "smash": "坦克把它的正面转向空地，其他人站在侧后方，背后留出被击退的余地。",
    "arrow": "近战贴身打，远程彼此隔开五步以上，不要让一轮箭雨同时射中几个人。",
    "poison": "开打前看好地形，留出足够的空地来躲地上的毒液，坦克沿着场地边缘慢慢拉。",
    "fire": "开打前看好地形，留出足够的空地来躲地上的火，坦克沿着场地边缘慢慢拉。",
    "ice": "场地结冰后不好走位，开打前就站好各自的位置，尽量少走动。",
    "pull": "所有人靠近场地中央站，免得被拉过去时撞进旁边的小怪堆里。",
    "fear": "所有人靠近场地中央站，恐惧时乱跑也不会跑进旁边的小怪堆里。",
    "stun": "近战两两错开站，治疗站在所有人都够得着的位置，被控的人马上能被照顾到。",
    "summon": "坦克把首领拉到场地一角，小怪出来时全队往首领身边收，方便集中清理。",
    "heal": "坦克把首领拉到场地中间，让它退到边缘回血时要走很远的路，来得及打断。",
    "shield": "坦克稳住正面，输出全部绕到它的背后或侧面，不要在正面挤成一团。",
    "clone": "全队站得紧凑一些，它隐身或分身时大家都看得见彼此，不会被各个击破。",
    "drain": "被吸血的人要能马上跑开，所以每个人身后都要留出十步以上的空地。",
    "enrage": "前期站位随意，但要给狂暴阶段留好退路，治疗离坦克不要超过十五步。",
}
# What the fight turns on, by the boss's last skill.
PHASES = {
    "enrage": "血量降到三成以下它会狂暴，这时治疗全力刷坦克，输出把留着的爆发技能全部交出来，尽快结束战斗。",
    "summon": "每当小怪出现，全队先停手清怪，清完再转回首领，不要两头都打，也不要让小怪贴着治疗。",
    "heal": "它开始回血时第一时间打断，打断失败就集中爆发把血线压回去，不要让它回满。",
    "shield": "护盾亮起时物理职业先退后，法系职业上前打盾，盾破后全队一起跟上输出。",
    "clone": "分身出现后认准本体脚下的影子打，其余分身交给有范围技能的队员处理。",
    "drain": "吸血阶段被点名的人马上往外跑，拉开十步距离吸取就会断开，治疗顺手把他的血抬起来。",
}
# What to bring, by the skills' kinds.
SUPPLIES = {
    "heal": "一名有打断技能的队员", "poison": "足够的解毒药", "fire": "火抗装备或药水",
    "ice": "能驱散寒气的火属性技能", "summon": "至少一名群攻职业", "shield": "法系和物理输出各一两名",
    "stun": "解除控制的药", "fear": "解除控制的药", "drain": "一名能持续回血的治疗",
}
TEMPOS = ["整场战斗节奏不快，稳住站位最要紧。", "输出跟得上的话，这一场两分钟以内就能结束。",
          "别急着开爆发，等坦克拉稳仇恨再打。", "打到后面蓝量吃紧，治疗要提前喝药。"]


def tactics(rng, boss, skills):
    """The fight's plan: the opening, where to stand, what it turns on and how it ends."""
    effects = [effect for _, effect in skills]
    lines = ["打法：" + pick(rng, OPENINGS) + (POSITIONS[effects[0]] if effects else "")]
    turning = next((e for e in reversed(effects) if e in PHASES), None)
    if turning and len(skills) > 1:
        lines.append(f"{boss}的关键在于{skills[effects.index(turning)][0]}：" + PHASES[turning])
    supplies = list(dict.fromkeys(SUPPLIES[e] for e in effects if e in SUPPLIES))
    if supplies:
        lines.append("准备：队伍里最好带上" + "、".join(supplies) + "。" + pick(rng, TEMPOS) + pick(rng, CLOSINGS))
    else:
        lines[-1] += pick(rng, TEMPOS) + pick(rng, CLOSINGS)
    return lines


def guide_lines(key, area, place, boss, level, skills, note):
    rng = random.Random(key)
    title = pick(rng, TITLE_FORMS).format(place=place, boss=boss, level=level, area=area)
    lines = [title, note_line(rng, area, place, level, skills, note, rng.random() < 0.3)]
    lines += skill_lines(rng, boss, level, skills)
    if len(skills) > 1:
        lines.append(counters(rng, skills))
    return lines + tactics(rng, boss, skills)


MUREN = [  # the trial corridor has no boss to speak of
    "木人巷试炼",
    "注：入门弟子的第一道试炼，十级即可进入。",
    "打法：木人只会原地挥臂，绕到侧面打就行。走完十二个木人后找巷尾的师兄交任务。"
    "木人被打倒后约3秒会自己站起来，不必恋战，直接往前走到巷尾。",
]

MOZUN = [
    "魔王殿·天魔尊（70级，大魔国最终首领）",
    "注：天魔尊是大魔国的最终首领，也是目前普通关卡里最难的一场战斗。进入魔王殿需要先击杀左右两位护法，"
    "并在殿门前交出“魔尊令”两块。战斗分为三个阶段，全程约八到十分钟，推荐七十级满队，两名治疗，"
    "全员火抗和暗抗都不低于三百。殿内不能使用回城符，死亡后只能由队友复活。",
    "技能1：魔焰天降。在场地上随机落下六团魔焰，每团落地后燃烧十五秒，站在里面每秒损失百分之八的生命。"
    "第二阶段后魔焰的数量增加到十团。",
    "技能2：鎮魂。对全场施放，所有人陷入恐惧四秒，恐惧期间会不由自主地向魔焰方向移动。",
    "技能3：魔影分身。血量降到百分之六十时分出四个魔影，魔影站在大殿四角不断施放暗影箭，"
    "本体在魔影存在期间受到的伤害降低百分之九十。",
    "技能4：天魔解体。血量降到百分之十五时开始读条十秒，读条结束对全场造成致命伤害。读条期间本体不会移动，"
    "可以被打断两次，第三次读条无法打断。",
    "应对方法：魔焰落下前地面会出现暗红色的光斑，看到光斑就离开，尤其不要在光斑之间来回走。"
    "鎮魂前天魔尊会张开双臂停顿一秒，近战趁这一秒往场地中央靠拢，远程站在远离魔焰的一侧。"
    "魔影出现后分成四个小组，每组一人，其余人保护治疗，四个魔影必须在三十秒内清完，否则本体会回复全部血量。"
    "天魔解体的前两次读条一定要打断，安排两名有打断技能的队员轮流负责，第三次读条时全员开减伤技能，"
    "治疗提前把所有人的血量抬满，读条结束前一秒再上一次群体护盾。",
    "打法：第一阶段（百分之百到百分之六十）：坦克把天魔尊拉到大殿正中，背对殿门，其他人在他身后呈扇形散开。"
    "这一阶段主要是躲魔焰和鎮魂，输出不必太急，稳住阵型最要紧。",
    "第二阶段（百分之六十到百分之十五）：魔影出现后按事先分好的组去打，治疗留在中央，坦克继续拉住本体，"
    "本体此时几乎打不动，不要浪费技能在他身上。魔影清完后全队回到中央继续输出，魔焰的数量会变多，注意脚下。",
    "第三阶段（百分之十五以下）：天魔解体开始读条，打断两次后全队爆发，能在第三次读条结束前打死最好；"
    "打不死就按上面的办法扛过去，扛过之后他会虚弱二十秒，受到的伤害翻倍，这是最后的机会。",
    "注：掉落方面，天魔尊必掉一件七十级紫色装备和一块魔晶，有小几率掉落坐骑“黑龍驹”。魔晶可在殿外找商人换取七十级宝石2颗。",
]


def all_guides():
    """(stored name, lines, final line break?) for every guide, and the index."""
    guides = []
    for area, group, bosses in PLAIN_AREAS:
        for label, place_key, level, skills, note in bosses:
            key = f"boss_{group}_{place_key}"
            place, _, boss = label.partition("-")
            if place_key == "mowangdian":
                lines = MOZUN
            else:
                lines = guide_lines(key, area, place, boss, level, skills, note)
            guides.append((key, lines))
    for area, infix, bosses in HUANJING:
        for label, suffix, level, skills, note in bosses:
            if suffix and not suffix.startswith("="):
                key = f"boss_huanjing_{infix}_{suffix}"
                boss = label or "刘黑闼"
                guides.append((key, guide_lines(key, "幻境关卡", area, boss, level, skills, note)))
    suffix, area, boss, level, skills, note = UNLISTED
    key = f"boss_huanjing_{suffix}"
    guides.append((key, guide_lines(key, "幻境关卡", area, boss, level, skills, note)))
    for area, activity, bosses in RICHANG:
        for label, suffix, level, skills, note in bosses:
            key = f"boss_richang_{activity}_{suffix}"
            lines = MUREN if suffix == "murenxiang" else guide_lines(key, "日常任务", area, label, level, skills, note)
            guides.append((key, lines))
    return guides


def plain_items(group, bosses):
    return [f"{label}|boss_{group}_{place_key}" for label, place_key, *_ in bosses]


def instance_items(infix, bosses):
    items = []
    for label, suffix, *_ in bosses:
        if suffix is None:
            items.append(f"{label}|")
        elif suffix.startswith("="):
            items.append(f"{label}|{suffix[1:]}")
        elif label:
            items.append(f"{label}|boss_huanjing_{infix}_{suffix}")
        else:
            items.append(f"boss_huanjing_{infix}_{suffix}")
    return items


def index_text():
    detail = [(area, plain_items(group, bosses)) for area, group, bosses in PLAIN_AREAS]
    detail += [(area, instance_items(infix, bosses)) for area, infix, bosses in HUANJING]
    detail += [(area, [f"{label}|boss_richang_{activity}_{suffix}" for label, suffix, *_ in bosses])
               for area, activity, bosses in RICHANG]
    root = [
        ("普通关卡", [a for a, _, _ in PLAIN_AREAS], "\r" + CRLF),
        ("幻境关卡", [a for a, _, _ in HUANJING], CRLF),
        ("日常任务", [a for a, _, _ in RICHANG], CRLF),
    ]
    text = "[root]" + CRLF
    text += "".join(f"{key}={','.join(areas)}{end}" for key, areas, end in root)
    text += CRLF + "[detail]" + CRLF
    text += CRLF.join(f"{area}={','.join(items)}" for area, items in detail)
    return text.encode("gbk")


def write_guides():
    for old in (out_root() / "data/txt").glob("BOSS_*.txt"):
        old.unlink()
    sizes = []
    for i, (key, lines) in enumerate(all_guides()):
        # Some texts end with a line break, some do not.
        data = write_bytes(f"data/txt/{key.upper()}.txt", gbk_text(lines, i % 3 == 0))
        sizes.append((len(data), key))
    return sizes


def main():
    index = write_bytes("data/ini/BOSS.ini", index_text())
    sizes = write_guides()
    longest = max(len(line.split(b"=", 1)[1]) for line in index.split(b"\n") if b"=" in line)
    # The sizes the program's content is known by.
    assert min(sizes)[0] == 189 and max(sizes)[0] == 1877 and longest <= 380, (min(sizes), max(sizes), longest)
    print(f"{len(sizes)} guides, {min(sizes)[0]}..{max(sizes)[0]} bytes, {sum(n for n, _ in sizes)} in all; "
          f"longest index value {longest} bytes")


if __name__ == "__main__":
    main()
