#!/usr/bin/env python3
"""Writes a generated script of 999,991 lines for the whole-process benchmarks:
ten mission blocks of 800 checkpoints among filler lines, about one line in
ten holding non-ASCII text.

    make_script.py FILE utf8|utf16le|ansi [crlf|lf]
"""
import sys

TOTAL_LINES = 999_991
CHECKPOINTS = 800
WORDS = ["LocalVar", "RefSet", "ArrayRef", "Return", "NegF"]
NAMES = ["Пристань", "Gaststätte", "Café Noir", "Überführung", "Dépôt 7"]


def block(mission):
    lines = [":Label33%d" % (72 + mission), "PushF 1520,5", "NegF", "PushF 12",
             "PushF 880,25", "PushD 3", "PushS 7862", "LocalVar", "ArrayImplode",
             "PushF 90", "NegF", "PushS 7871", "LocalVar", "RefSet"]
    for n in range(CHECKPOINTS):
        lines += ["PushF %d,75" % (n * 3), "NegF", "PushF %d" % (n % 50),
                  "PushF %d,5" % (n * 2), "PushD 3", "PushD %d" % n, "PushD 3",
                  "PushS 5887", "LocalVar", "ArrayRef", "ArrayImplode"]
    lines += ["PushD %d" % CHECKPOINTS, "PushS 7861", "LocalVar", "RefSet", "PushF 100",
              "PushS 7872", "LocalVar", "RefSet", "PushF 1", "PushS 7873", "LocalVar",
              "RefSet", "Jump @Label3382"]
    return lines


def filler(count, seed, ascii_only):
    lines = []
    for i in range(count):
        if not ascii_only and i % 10 == 7:
            lines.append("PushS %s %d" % (NAMES[i % len(NAMES)], i))
        elif i % 4 == 0:
            lines.append(":Label%d" % (4000 + seed * 100000 + i))
        elif i % 4 == 1:
            lines.append("PushS %d" % ((i * 7919 + seed) % 10000))
        elif i % 4 == 2:
            lines.append("PushF %d,%d" % (i % 2000, i % 100))
        else:
            lines.append(WORDS[i % 5])
    return lines


def script(ascii_only):
    blocks = [block(m) for m in range(10)]
    gap_lines = TOTAL_LINES - sum(len(b) for b in blocks)
    gaps = [gap_lines // 11 + (1 if g < gap_lines % 11 else 0) for g in range(11)]
    lines = filler(gaps[0], 0, ascii_only)
    for m in range(10):
        lines += blocks[m]
        lines += filler(gaps[m + 1], m + 1, ascii_only)
    return lines


def main():
    path, encoding = sys.argv[1], sys.argv[2]
    line_break = "\n" if len(sys.argv) > 3 and sys.argv[3] == "lf" else "\r\n"
    text = line_break.join(script(encoding == "ansi")) + line_break
    if encoding == "utf8":
        data = b"\xef\xbb\xbf" + text.encode("utf-8")
    elif encoding == "utf16le":
        data = b"\xff\xfe" + text.encode("utf-16-le")
    else:
        data = text.encode("ascii")
    with open(path, "wb") as out:
        out.write(data)


main()
