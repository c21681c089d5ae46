#!/usr/bin/python3
"""Writes the map tab's content: the map table data/ini/MAP.ini and one
thumbnail of 125 x 127 pixels per place, data/jpg/<NAME>.jpg."""
import random
import zlib
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parent.parent
FONT = "/usr/share/fonts/truetype/arphic/uming.ttc"
SIZE = (125, 127)
TABLE_BYTES = 1350

# Regions in the table's file order, each with its places (name, picture).
REGIONS = [
    ("中原", [("童山", "tongshan"), ("洺城", "mingcheng"), ("北邙山", "beimangshan"),
              ("豫州边境", "yuzhoubianjing"), ("洛阳城郊", "luoyangchengjiao"),
              ("虎牢关", "hulaoguan"), ("金墉城", "jinyongcheng")]),
    ("圣域圣山", [("圣山山门", "shengshanshanmen"), ("圣域神殿", "shengyushendian"),
                  ("云雾林秘境", "yunwulinmijing"), ("天梯", "tianti"),
                  ("冰封峡谷", "bingfengxiagu"), ("圣泉", "shengquan")]),
    ("天界大魔国", [("南天门", "nantianmen"), ("神霄废阙上", "shenxiaofeiqueshang"),
                    ("神霄废阙下", "shenxiaofeiquexia"), ("魔国边陲", "moguobianchui"),
                    ("凌霄殿", "lingxiaodian"), ("瑶池", "yaochi"), ("魔王宫", "mowanggong"),
                    ("九幽深渊", "jiuyoushenyuan")]),
    ("幻境关卡", [("幻境入口", "huanjingrukou"), ("镜花水月", "jinghuashuiyue"),
                  ("梦魇回廊", "mengyanhuilang"), ("无尽塔", "wujinta"),
                  ("幻影迷宫", "huanyingmigong")]),
    ("扬州", [("扬州城", "yangzhoucheng"), ("运河码头", "yunhematou"), ("瘦西湖", "shouxihu"),
              ("江都行宫", "jiangduxinggong"), ("悬廊", "xuanlang"), ("迷楼", "milou")]),
    ("敦煌西域", [("敦煌城", "dunhuangcheng"), ("莫高窟", "mogaoku"), ("鸣沙山", "mingshashan"),
                  ("月牙泉", "yueyaquan"), ("玉门关", "yumenguan"), ("阳关古道", "yangguangudao"),
                  ("楼兰遗址", "loulanyizhi"), ("高昌故城", "gaochanggucheng")]),
    ("瓦岗", [("瓦岗郊野", "wagangjiaoye"), ("瓦岗主营", "wagangzhuying")]),
    ("铁勒大草原", [("铁勒王庭", "tielewangting"), ("草原牧场", "caoyuanmuchang"),
                    ("狼山", "langshan"), ("白道川", "baidaochuan"), ("阴山北麓", "yinshanbeilu"),
                    ("可汗大帐", "kehandazhang"), ("黑水河畔", "heishuihepan"),
                    ("突厥边营", "tujuebianying")]),
    ("雁门关塞", [("雁门关", "yanmenguan"), ("关外营地", "guanwaiyingdi"),
                  ("长城烽燧", "changchengfengsui"), ("马邑", "mayi"), ("禁地", "jindi"),
                  ("句注山", "gouzhushan"), ("塞北道", "saibeidao"),
                  ("雁门要塞", "yanmenyaosai")]),
]

# Ground colour of each region's maps.
GROUND = {
    "中原": (214, 199, 160), "圣域圣山": (206, 214, 200), "天界大魔国": (196, 186, 210),
    "幻境关卡": (200, 190, 220), "扬州": (200, 214, 178), "敦煌西域": (226, 200, 146),
    "瓦岗": (210, 196, 150), "铁勒大草原": (186, 206, 140), "雁门关塞": (200, 192, 172),
}

# Which section gaps get two empty lines, as many as the table's size needs.
DOUBLE_GAP_ORDER = (3, 6, 2, 8, 5, 1, 4, 7)

PROGRESSIVE = {"wagangjiaoye", "wagangzhuying"}


# ---- the map table ----------------------------------------------------------

def table_lines(double_gaps):
    """The table's lines; double_gaps holds the indexes of the section gaps
    that get two empty lines instead of one."""
    lines = [""]
    for i, (region, places) in enumerate(REGIONS):
        if i > 0:
            lines += [""] * (2 if i in double_gaps else 1)
        lines.append(f"[{region}]")
        lines += [f"{name}={picture}" for name, picture in places]
    return lines


def encode_table(lines):
    return "\r\n".join(lines).encode("gbk")


def write_table():
    base = len(encode_table(table_lines(set())))
    extra = TABLE_BYTES - base  # each doubled gap adds one CR LF
    assert extra % 2 == 0 and 0 <= extra // 2 < len(DOUBLE_GAP_ORDER), (base, extra)
    gaps = set(DOUBLE_GAP_ORDER[: extra // 2])
    data = encode_table(table_lines(gaps))
    assert len(data) == TABLE_BYTES
    (ROOT / "data/ini/MAP.ini").write_bytes(data)


# ---- the thumbnails ---------------------------------------------------------

def shade(colour, delta):
    return tuple(max(0, min(255, c + delta)) for c in colour)


def draw_ground(draw, rnd, ground):
    for _ in range(260):
        x, y = rnd.randrange(SIZE[0]), rnd.randrange(SIZE[1])
        r = rnd.randrange(2, 9)
        draw.ellipse([x - r, y - r, x + r, y + r], fill=shade(ground, rnd.randrange(-14, 10)))


def draw_water(draw, rnd):
    blue = (112, 150, 190)
    if rnd.random() < 0.5:
        x, y = rnd.randrange(15, 100), rnd.randrange(40, 100)
        draw.ellipse([x, y, x + rnd.randrange(18, 34), y + rnd.randrange(12, 24)], fill=blue,
                     outline=(70, 100, 140))
    else:
        points, x = [], rnd.randrange(0, 40)
        for y in range(18, SIZE[1] + 10, 12):
            x += rnd.randrange(-6, 12)
            points.append((x, y))
        draw.line(points, fill=blue, width=4, joint="curve")


def draw_mountains(draw, rnd):
    for _ in range(rnd.randrange(2, 6)):
        x, y = rnd.randrange(5, 110), rnd.randrange(28, 110)
        w, h = rnd.randrange(10, 18), rnd.randrange(8, 15)
        draw.polygon([(x, y), (x + w // 2, y - h), (x + w, y)], fill=(150, 120, 86),
                     outline=(96, 72, 48))
        draw.line([(x + w // 2, y - h), (x + w // 2 + 2, y - h + 4)], fill=(245, 245, 240))


def draw_forest(draw, rnd):
    for _ in range(rnd.randrange(8, 20)):
        x, y = rnd.randrange(4, 120), rnd.randrange(26, 122)
        draw.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(76, 120, 70), outline=(50, 86, 48))


def draw_road(draw, rnd):
    points = [(rnd.randrange(0, 20), rnd.randrange(30, 120))]
    while points[-1][0] < SIZE[0]:
        x, y = points[-1]
        points.append((x + rnd.randrange(12, 26), max(26, min(122, y + rnd.randrange(-16, 17)))))
    for a, b in zip(points, points[1:]):
        draw.line([a, b], fill=(140, 90, 50), width=2)
    return points


def draw_marks(draw, rnd, road):
    # Supply points along the road and the place's gate.
    for x, y in rnd.sample(road[1:-1], min(2, len(road) - 2)):
        draw.rectangle([x - 2, y - 2, x + 2, y + 2], fill=(200, 40, 30), outline=(90, 20, 10))
    x, y = road[len(road) // 2]
    draw.ellipse([x - 4, y - 4, x + 4, y + 4], outline=(200, 40, 30), width=2)


def draw_frame(draw, name):
    w, h = SIZE
    for x in range(0, w, 25):
        draw.line([(x, 22), (x, h)], fill=(150, 140, 120))
    for y in range(22, h, 25):
        draw.line([(0, y), (w, y)], fill=(150, 140, 120))
    # Compass in the lower right corner.
    cx, cy = w - 12, h - 14
    draw.polygon([(cx, cy - 8), (cx - 4, cy + 4), (cx + 4, cy + 4)], fill=(60, 50, 40))
    draw.text((cx, cy - 9), "N", fill=(60, 50, 40), anchor="md",
              font=ImageFont.truetype(FONT, 9))
    # Title banner with the place's name.
    draw.rectangle([0, 0, w - 1, 20], fill=(92, 60, 36))
    draw.text((w // 2, 11), name, fill=(250, 236, 200), anchor="mm",
              font=ImageFont.truetype(FONT, 14))
    draw.rectangle([0, 0, w - 1, h - 1], outline=(70, 46, 28), width=2)


def thumbnail(region, name):
    rnd = random.Random(zlib.crc32(name.encode("utf-8")))
    ground = GROUND[region]
    img = Image.new("RGB", SIZE, ground)
    draw = ImageDraw.Draw(img)
    draw_ground(draw, rnd, ground)
    img = img.filter(ImageFilter.SMOOTH)
    draw = ImageDraw.Draw(img)
    draw_water(draw, rnd)
    draw_forest(draw, rnd)
    draw_mountains(draw, rnd)
    draw_marks(draw, rnd, draw_road(draw, rnd))
    draw_frame(draw, name)
    return img


# ---- marker segments ahead of the image data --------------------------------

def segment(marker, payload):
    return bytes([0xFF, marker]) + (len(payload) + 2).to_bytes(2, "big") + payload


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


def after_jfif(data, extra):
    """Splices marker segments in right after the JFIF APP0 segment."""
    assert data[:4] == b"\xff\xd8\xff\xe0"
    end = 4 + int.from_bytes(data[4:6], "big")
    return data[:end] + extra + data[end:]


def encode_thumbnail(img, picture, index):
    from io import BytesIO
    out = BytesIO()
    options = dict(quality=88, subsampling=0, progressive=picture in PROGRESSIVE)
    if index % 4 == 1:
        options["exif"] = exif_block(picture)
    img.save(out, "JPEG", **options)
    data = out.getvalue()
    if index % 7 == 3:
        data = after_jfif(data, ducky_segment())
    if index % 9 == 5:
        data = after_jfif(data, xmp_segment(picture))
    return data


def write_thumbnails():
    folder = ROOT / "data/jpg"
    index = 0
    for region, places in REGIONS:
        for name, picture in places:
            data = encode_thumbnail(thumbnail(region, name), picture, index)
            (folder / f"{picture.upper()}.jpg").write_bytes(data)
            index += 1


if __name__ == "__main__":
    write_table()
    write_thumbnails()
