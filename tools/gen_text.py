"""Rules that the generated Chinese text keeps: how it wraps on a picture,
how often one sentence may recur across the texts of a family, and which
characters it may use.
"""
import re

# Punctuation that may not begin a line, and that may not end one.
CLOSING = "，。；：、！？）”》…%)"
OPENING = "（“《("
# A stat and its value ("生命上限 +300") stay on one line.
STAT = re.compile(r"[\u4e00-\u9fff]{1,6} [+\-]?[0-9][0-9.]*%?")
# A stat, or an ASCII run (a figure with its sign and unit, a word), is one unit that no line break splits.
UNIT = re.compile(STAT.pattern + r"| ?[+\-]?[0-9A-Za-z.%]+|.", re.S)

# GB2312 holds the simplified characters in common use; the texts use these
# simplified ones beyond it (names, and the 啰 of 喽啰), and no traditional ones.
SIMPLIFIED_BEYOND_GB2312 = set("喆堃镕啰")


def unit_pattern(whole):
    """UNIT, with the given names made whole units as well."""
    names = "".join(re.escape(name) + "|" for name in sorted(whole, key=len, reverse=True))
    return re.compile(names + UNIT.pattern, re.S)


def units(text, whole=()):
    """The text cut into pieces that stay whole on a line: each name of whole,
    stat with its value, character or ASCII run, with closing punctuation
    joined to what it follows and opening punctuation to what it precedes."""
    pieces = []
    pending = ""
    for unit in unit_pattern(whole).findall(text):
        if unit in OPENING:
            pending += unit
        elif unit in CLOSING and pieces and not pending:
            pieces[-1] += unit
        else:
            pieces.append(pending + unit)
            pending = ""
    if pending:
        pieces.append(pending)
    return pieces


def letters(line):
    """How many characters of a line are not punctuation; an ASCII run counts as one."""
    return sum(1 for unit in UNIT.findall(line.strip()) if unit not in CLOSING + OPENING)


def wrap(text, face, width, whole=()):
    """Cuts a text into lines no wider than width. Chinese text breaks between
    any two characters, but never inside a figure, a stat and its value or a
    name of whole, never before closing or after opening punctuation, and the
    last line keeps at least two characters."""
    lines, line = [], []
    for piece in units(text, whole):
        if line and face.getlength("".join(line + [piece]).strip()) > width:
            lines.append(line)
            line = []
        line.append(piece)
    lines.append(line)
    while len(lines) > 1 and letters("".join(lines[-1])) < 2 and letters("".join(lines[-2][:-1])) >= 2:
        lines[-1].insert(0, lines[-2].pop())
    wrapped = ["".join(pieces).strip() for pieces in lines]
    check_wrapped(text, wrapped, face, width, whole)
    return wrapped


def check_wrapped(text, lines, face, width, whole=()):
    for name in STAT.findall(text) + [name for name in whole if name in text]:
        assert any(name in line for line in lines), (text, name, lines)
    for line, after in zip(lines, lines[1:] + [""]):
        assert face.getlength(line) <= width, (text, line)
        assert letters(line) >= min(2, letters(text)), (text, line)
        assert line[:1] not in CLOSING and line[-1:] not in OPENING, (text, line)
        assert not (re.search(r"[0-9.]$", line) and re.match(r"[0-9.%]", after)), (text, line, after)


# ---- sentences across texts ---------------------------------------------

LABEL = re.compile(r"^[^，。；：！？]{1,12}：")  # "技能1：", "应对方法：", a skill's name before its counter
SHORTEST = 10


def sentences(text):
    """The sentences of a text that count for repetition: split at 。！？； and
    line ends, leading labels left aside, at least ten characters long."""
    found = []
    for line in text.splitlines():
        for sentence in re.split("[。！？；]", line):
            sentence = sentence.strip()
            while LABEL.match(sentence):
                sentence = LABEL.sub("", sentence, count=1)
            if len(sentence) >= SHORTEST:
                found.append(sentence)
    return found


def recurring(texts, most):
    """Sentences that stand in more than `most` of the texts, with their count."""
    count = {}
    for text in texts:
        for sentence in set(sentences(text)):
            count[sentence] = count.get(sentence, 0) + 1
    return {sentence: n for sentence, n in count.items() if n > most}


def check_prose(texts, most):
    """Each sentence stands in at most `most` texts, and the characters are
    simplified: none beyond GB2312 but the listed ones."""
    repeated = recurring(texts, most)
    assert not repeated, sorted(repeated.items(), key=lambda item: -item[1])[:10]
    check_simplified(texts)


def check_simplified(texts):
    """No character beyond GB2312 but the listed simplified ones: no traditional characters."""
    for text in texts:
        beyond = {ch for ch in text if "\u4e00" <= ch <= "\u9fff" and not _in_gb2312(ch)}
        assert beyond <= SIMPLIFIED_BEYOND_GB2312, (beyond - SIMPLIFIED_BEYOND_GB2312, text[:40])


def _in_gb2312(ch):
    try:
        ch.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False
