"""Reads an SVG with an XML parser and prints where its <image> link leads:
the link itself on the first line, and on the second the absolute path of the
file it names, resolved against the SVG's own location as a browser would."""
import os
import sys
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"


def main(svg_path):
    root = ET.parse(svg_path).getroot()
    images = root.findall(SVG + "image")
    assert len(images) == 1, len(images)
    href = images[0].get("href")
    assert href, images[0].attrib
    resolved = urllib.parse.urljoin(Path(os.path.abspath(svg_path)).as_uri(), href)
    parts = urllib.parse.urlparse(resolved)
    assert parts.scheme == "file", resolved
    print(href)
    print(urllib.request.url2pathname(parts.path))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except AssertionError as problem:
        print("no single picture link:", problem, file=sys.stderr)
        sys.exit(1)
