#!/usr/bin/env python3
"""The edit `pennaril-cli set FILE -m MISSION -c N --x VALUE -o OUT` as a plain
Python script, the yardstick of the whole-process benchmarks: one pass of
read, decode, split into lines, find the block, edit, join, encode, write.

    python_set.py FILE MISSION N VALUE OUT

MISSION is 1 to 10; N is the checkpoint's number as `list` shows it, the
record's number plus one.
"""
import os
import sys

path, mission, number, value, target = sys.argv[1:6]
with open(path, "rb") as source:
    data = source.read()
if data.startswith(b"\xef\xbb\xbf"):
    mark, codec = b"\xef\xbb\xbf", "utf-8"
elif data.startswith(b"\xff\xfe"):
    mark, codec = b"\xff\xfe", "utf-16-le"
elif data.startswith(b"\xfe\xff"):
    mark, codec = b"\xfe\xff", "utf-16-be"
else:
    mark, codec = b"", "cp1252"
lines = data[len(mark):].decode(codec, "surrogateescape").splitlines()

label = (":Label33%d" % (71 + int(mission))).lower()
start = next(i for i, line in enumerate(lines) if len(line) == len(label) and line.lower() == label)
end = lines.index("Jump @Label3382", start)

# The record's number line stands between two "PushD 3" lines; its X, Y and
# Z lines come before, each followed by "NegF" when negative.
wanted = "PushD %d" % (int(number) - 1)
at = next(i for i in range(start, end) if lines[i] == wanted and lines[i - 1] == "PushD 3"
          and lines[i + 1] == "PushD 3")
pushes = [i for i in range(at - 2, at - 8, -1) if lines[i].startswith("PushF ")]
x = pushes[2]
negative = value.startswith("-")
lines[x] = "PushF " + value.lstrip("-")
has_neg = lines[x + 1] == "NegF"
if negative and not has_neg:
    lines.insert(x + 1, "NegF")
elif not negative and has_neg:
    del lines[x + 1]

data = mark + ("\r\n".join(lines) + "\r\n").encode(codec, "surrogateescape")
temporary = target + ".tmp"
with open(temporary, "wb") as out:
    out.write(data)
    out.flush()
    os.fsync(out.fileno())
os.replace(temporary, target)
