"""Reads an SVG picture of `pennaril-cli map --all --profile` with Python's
XML parser and prints what its groups hold, one line each, in document order:

  mission CLASS NUMBER NAME | ENTRIES   for each <g> with data-mission: its
                                        class, data-mission, data-name and the
                                        data-entry of every circle in it
  profile ENTRY DISTANCE HEIGHT CLASS   for each point of <g class="profile">

Exits with 1 and says why when the file cannot be read."""
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def main(path):
    root = ET.parse(path).getroot()
    lines = []
    for group in root.iter(SVG + "g"):
        if group.get("data-mission") is not None:
            entries = [c.get("data-entry") for c in group.iter(SVG + "circle")
                       if c.get("data-entry") is not None and "selection" not in (c.get("class") or "")]
            lines.append("mission %s %s %s | %s" % (group.get("class").replace(" ", "+"),
                                                   group.get("data-mission"),
                                                   group.get("data-name"), " ".join(entries)))
        elif group.get("class") == "profile":
            for point in group.iter(SVG + "circle"):
                cls = point.get("class") or ""
                if cls.split()[0] != "profile-point":
                    continue
                lines.append("profile %s %s %s %s" % (point.get("data-entry"),
                                                      point.get("data-distance"),
                                                      point.get("data-height"),
                                                      cls.replace(" ", "+")))
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as problem:  # every parser's complaint is a failure
        print("cannot read %s: %s" % (sys.argv[1], problem), file=sys.stderr)
        sys.exit(1)
