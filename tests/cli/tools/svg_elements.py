"""Reads an SVG picture with Python's XML parser and prints each drawn
element on a line, in document order, for a test to compare with the
primitives it was drawn from:

  TAG CLASS GROUP NUMBERS... | TEXT

CLASS and GROUP (the class of the enclosing <g>) are "-" when there is none;
NUMBERS are the element's geometry rounded to two places: x1 y1 x2 y2 of a
line, the points of a polyline, cx cy r of a circle (none when hidden), x y
width height of a rect, the corners of a path, x y of a text, the matrix of
an image. The title and the picture's own background are left out. Exits
with 1 and says why when the file cannot be read."""
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
GEOMETRY = {"line": ["x1", "y1", "x2", "y2"], "polyline": ["points"], "circle": ["cx", "cy", "r"],
            "rect": ["x", "y", "width", "height"], "path": ["d"], "text": ["x", "y"],
            "image": ["transform"]}


def numbers(element, tag):
    found = []
    for name in GEOMETRY[tag]:
        value = element.get(name)
        if value is None:
            continue
        found += ["%.2f" % float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e[-+]?\d+)?", value)]
    return found


def walk(parent, group, lines):
    for element in parent:
        tag = element.tag.replace(SVG, "")
        if tag == "g":
            walk(element, element.get("class"), lines)
            continue
        if tag == "title" or (tag == "rect" and element.get("width") == "100%"):
            continue
        words = [tag, element.get("class") or "-", group or "-"] + numbers(element, tag)
        text = element.text or ""
        lines.append(" ".join(words) + " | " + text)


def main(path):
    root = ET.parse(path).getroot()
    lines = []
    walk(root, None, lines)
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as problem:  # every parser's complaint is a failure
        print("cannot read %s: %s" % (sys.argv[1], problem), file=sys.stderr)
        sys.exit(1)
