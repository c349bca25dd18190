"""Reads an output of pennaril-cli with a strict parser and prints what it
read as JSON in ASCII, for a test to compare:

  json FILE  JSON in UTF-8 (NaN and Infinity refused), as read
  csv FILE   the rows of a CSV file as lists (bytes that are no UTF-8 as
             lone surrogates, as Python keeps them)
  svg FILE   an XML document: every element as [tag, attributes, text]; a
             coordinate, size or transform holding inf or nan is refused

Exits with 1 and says why when the file cannot be read so."""
import csv
import json
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
NUMERIC = {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height", "points",
           "d", "transform", "opacity", "viewBox"}


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def read_json(data):
    return json.loads(data.decode("utf-8"), parse_constant=refuse_constant)


def read_csv(data):
    text = data.decode("utf-8", errors="surrogateescape")
    return list(csv.reader(text.splitlines(keepends=True)))


def read_svg(data):
    root = ET.fromstring(data)
    elements = []
    for element in root.iter():
        for name, value in element.attrib.items():
            if name in NUMERIC and re.search(r"(?i)inf|nan", value):
                raise ValueError("%s=%r holds no finite number" % (name, value))
        elements.append([element.tag.replace(SVG, ""), element.attrib, element.text])
    return elements


def main(kind, path):
    with open(path, "rb") as f:
        data = f.read()
    read = {"json": read_json, "csv": read_csv, "svg": read_svg}[kind](data)
    print(json.dumps(read, ensure_ascii=True, sort_keys=True))


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except Exception as problem:  # every parser's complaint is a failure
        print("cannot read %s as %s: %s" % (sys.argv[2], sys.argv[1], problem), file=sys.stderr)
        sys.exit(1)
