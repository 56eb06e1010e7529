#!/usr/bin/env python3
"""Collects the catalogue ids that the design documents name, and the English
wording they quote for them, into a checked-in table for the catalogue tests.

usage: extract_catalogue.py DOC.md... > tests/app/catalogue_quoted.tsv
       extract_catalogue.py --ids DOC.md...     (every id named, one a line)

A quoted pair is an id followed by a double-quoted text ("2064 "Receiving
data.""). Quoted line breaks ("\\r\\n", "a line break", "line break",
"+ line break +") join the parts with one line feed. Numbers that are not
catalogue ids (item ids, slot numbers, result codes, flags, unit indexes) are
recognised by the words before them and skipped; pairs whose id is one end of a
range ("2745 to 2751 "...") are skipped too. Conflicting quotes of one id are
reported on stderr and the id is left out.
"""
import re
import sys
from collections import defaultdict

# Texts before a number that mark it as something other than a catalogue id.
NOT_AN_ID = re.compile(
    r"(flag|flags|page|entry|slot|drop-down|Units(_PA)?|units:?|exponent|result|code"
    r"|belong to|\bitem|mode|number|\| `TKsWin_Main::mf\w+` \|):? $",
    re.IGNORECASE)
# Lines that list item ids with their captions.
ITEM_LIST_LINE = re.compile(r"^- (fixed|selectable|dependent)\b")
QUOTED = re.compile(
    r'(?<![\w.+\-/\[])(\d{1,4}) "((?:[^"\n]|"(?=[^"\n]*"[,.;)]))*?)"'
    r'(?:(?:,? (?:a |\+ )?line break,? (?:\+ )?)"([^"\n]*)")?')
# Small numbers are mostly indexes; as ids they follow the word naming them.
SMALL_ID_LIMIT = 50
SMALL_ID_BEFORE = re.compile(r"(text|detail|USB|COM|relay|with):? $", re.IGNORECASE)
# The same pair written the other way round or in parentheses:
# "Soil" (text 5206), text 2563 ("Depth[m]"), text 2527, "There is ...".
REVERSED = re.compile(r'"([^"\n]+)" \((?:catalogue )?(?:text )?(\d{2,4})\)')
PARENTHESISED = re.compile(
    r'\btext (\d{2,4})(?: \(|, | reads )"([^"\n]*)"|\| (\d{3,4}) \("([^"\n]*)"\)')
# "| 6050, followed by "(mm):" | "Margins" |": the id's own text in the last cell.
FOLLOWED_BY = re.compile(r'\| (\d{3,4})(?: \("[^"\n]*"\))?, followed by "[^"\n]*" \| "([^"\n]+)" \|')
# "| 5209 | "Menu" |" and, in code tables, "| 1 | 51 | "ERROR:Disconnected." |".
TABLE_CELLS = re.compile(r'(?:^\| \d{1,2} \| (\d{2})|\| (\d{3,4})) \| "([^"\n]*)" \|')
# A cell of ids ("2745 to 2751", "3117, 3118, 3119", "2344 each") followed by a
# cell of as many quoted texts.
ID_LIST_CELL = re.compile(r'\| ((?:\d{3,4}(?: to \d{3,4})?(?:, )?)+|\d{3,4} each) \| ("[^"\n]*"(?:, "[^"\n]*")*) \|')
# "the catalogue texts 6100 to 6106 ... In English: "Depth", "Standard Soil", ..."
ENGLISH_LIST = re.compile(r'texts (\d{3,4}) to (\d{3,4})[^"]*In English: ("[^"\n]*"(?:, "[^"\n]*")*)')
# Ids whose texts the catalogue gives per language rather than as translations.
PER_LANGUAGE_IDS = range(6600, 6603)
RANGE_BEFORE = re.compile(r"\d\s+to\s+$|\bto\s+$")
UNQUOTED = re.compile(
    r"(?:catalogue )?(?:texts?|ids?) (\d{1,4})(?!\d)((?:(?:,| and| to|, and) \d{1,4}(?!\d))*)")


def unquote(text):
    return text.replace("\\r\\n", "\n")


def expand_ids(cell):
    ids = []
    for part in cell.replace(" each", "").split(", "):
        if " to " in part:
            first, last = (int(n) for n in part.split(" to "))
            ids.extend(range(first, last + 1))
        else:
            ids.append(int(part))
    return ids


def quoted_pairs(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if ITEM_LIST_LINE.match(line):
                continue
            for m in QUOTED.finditer(line):
                before = line[:m.start()]
                if RANGE_BEFORE.search(before[-12:]) or NOT_AN_ID.search(before[-40:]):
                    continue
                if re.match(r"\s*to\s+\d", line[m.end(1):]):
                    continue
                number = int(m.group(1))
                if number < SMALL_ID_LIMIT and not SMALL_ID_BEFORE.search(before[-14:]):
                    continue
                text = unquote(m.group(2))
                if m.group(3) is not None:
                    text += "\n" + m.group(3)
                out.append((number, text, f"{path}:{lineno}"))
            for m in REVERSED.finditer(line):
                out.append((int(m.group(2)), unquote(m.group(1)), f"{path}:{lineno}"))
            for m in FOLLOWED_BY.finditer(line):
                out.append((int(m.group(1)), unquote(m.group(2)), f"{path}:{lineno}"))
            for m in PARENTHESISED.finditer(line):
                number = int(m.group(1) or m.group(3))
                text = m.group(2) if m.group(1) else m.group(4)
                out.append((number, unquote(text), f"{path}:{lineno}"))
            for m in ENGLISH_LIST.finditer(line):
                ids = range(int(m.group(1)), int(m.group(2)) + 1)
                texts = re.findall(r'"([^"\n]*)"', m.group(3))
                if len(ids) == len(texts):
                    for number, text in zip(ids, texts):
                        out.append((number, unquote(text), f"{path}:{lineno}"))
            for m in ID_LIST_CELL.finditer(line):
                ids = expand_ids(m.group(1))
                texts = re.findall(r'"([^"\n]*)"', m.group(2))
                if m.group(1).endswith(" each") and len(texts) == 1:
                    out.append((ids[0], unquote(texts[0]), f"{path}:{lineno}"))
                elif len(ids) == len(texts):
                    for number, text in zip(ids, texts):
                        out.append((number, unquote(text), f"{path}:{lineno}"))
            for m in TABLE_CELLS.finditer(line):
                number = int(m.group(1) or m.group(2))
                out.append((number, unquote(m.group(3)), f"{path}:{lineno}"))
    return [pair for pair in out if pair[0] not in PER_LANGUAGE_IDS]


def named_ids(path):
    ids = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            for m in UNQUOTED.finditer(line):
                if "catalogue" not in line and "text" not in m.group(0):
                    continue
                ids.add(int(m.group(1)))
                rest = re.findall(r"(to|,|and) (\d+)", m.group(2))
                last = int(m.group(1))
                for sep, n in rest:
                    n = int(n)
                    if sep == "to" and n > last:
                        ids.update(range(last, n + 1))
                    else:
                        ids.add(n)
                    last = n
    return ids


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def main(argv):
    if argv and argv[0] == "--ids":
        ids = set()
        for path in argv[1:]:
            ids |= named_ids(path)
            ids |= {n for n, _, _ in quoted_pairs(path)}
        for n in sorted(ids):
            print(n)
        return 0
    seen = defaultdict(dict)
    for path in argv:
        for number, text, where in quoted_pairs(path):
            seen[number].setdefault(text, []).append(where)
    print("# id\tEnglish (\\n line break, \\\\ backslash)")
    for number in sorted(seen):
        texts = seen[number]
        if len(texts) > 1:
            # A shorter quote that begins a longer one is the same text cut short.
            longest = max(texts, key=len)
            if all(longest.startswith(t) for t in texts):
                texts = {longest: texts[longest]}
        if len(texts) > 1:
            print(f"conflict for {number}: {dict(texts)}", file=sys.stderr)
            continue
        (text,) = texts
        print(f"{number}\t{escape(text)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
