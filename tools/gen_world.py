"""What every text of the shipped content agrees on about the game's world:
its nine classes and the map's names for its places.
"""
import re

# The classes of the combo tab; a player's class is named by one of these.
CLASSES = ("巨阙", "剑客", "狂刀", "神法", "影战", "魔道", "药师", "女乐", "刺杀")
# Words a player could take for a class the game does not have. They name
# only the people of the world: a boss whose own name holds one.
NOT_CLASSES = ("刀客", "刺客", "法师", "战士", "弓手", "牧师", "术士")
# What comes before 弟子 or 职业 when it is not a class: a type of armour, a way of fighting, the sect.
KINDS = ("板甲", "重甲", "轻甲", "皮甲", "布甲", "物理", "法系", "法术", "近战", "远程", "群攻", "施法", "治疗", "入门",
         "门派", "同门")

# Places of the map that other texts could name otherwise: the other name, then the map's.
PLACE_VARIANTS = {"铜山": "童山", "邙山": "北邙山", "江都宫": "江都行宫", "楼兰古城": "楼兰遗址",
                  "高昌城": "高昌故城", "圣殿": "圣域神殿"}


def check_classes(texts, own_names=()):
    """A text names players' classes only by the nine; text i may use a word
    of NOT_CLASSES only inside own_names[i], the name of the one it is about."""
    for i, text in enumerate(texts):
        own = own_names[i] if i < len(own_names) else ""
        for word in NOT_CLASSES:
            assert word not in (text.replace(own, "") if own else text), (word, text[:40])
        for kind in re.findall(r"(\S\S)(?:弟子|职业)", text):
            assert kind in CLASSES or kind in KINDS or kind[-1] in "的位名个", (kind, text[:40])


def check_places(texts):
    """A place that the map shows goes by the map's name."""
    for text in texts:
        for variant, name in PLACE_VARIANTS.items():
            assert variant not in text.replace(name, ""), (variant, name, text[:40])
