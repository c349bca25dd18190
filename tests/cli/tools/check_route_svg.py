"""Reads a route picture with an SVG parser and compares it with the values
`pennaril-cli list --format csv` printed for the same mission: one circle per
list entry carrying those values, and the route through the placed points in
list order. Exits with 1 and says why at the first difference."""
import csv
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def main(svg_path, csv_path):
    root = ET.parse(svg_path).getroot()
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    circles = root.findall(SVG + "circle")
    assert len(circles) == len(rows), (len(circles), len(rows))
    placed = []
    for position, (circle, row) in enumerate(zip(circles, rows)):
        assert circle.get("data-entry") == str(position), circle.attrib
        expected = "start" if row["entry"] == "start" else "checkpoint"
        kind = circle.get("class")
        assert kind in (expected, "unplaced"), (kind, row)
        for axis in "xyz":
            assert circle.get("data-" + axis) == row[axis], (axis, circle.attrib, row)
        if kind == "unplaced":
            assert circle.get("cx") is None, circle.attrib
        else:
            placed.append((circle.get("cx"), circle.get("cy")))
    lines = root.findall(SVG + "polyline")
    assert len(lines) == 1 and lines[0].get("class") == "route"
    points = [tuple(p.split(",")) for p in lines[0].get("points").split()]
    assert points == placed, (points, placed)
    numbers = [t.text for t in root.iter(SVG + "text") if t.get("class") == "number"]
    assert len(numbers) == sum(1 for c in circles if c.get("class") == "checkpoint")
    assert root.find(SVG + "title").text


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except AssertionError as problem:
        print("route picture differs:", problem, file=sys.stderr)
        sys.exit(1)
