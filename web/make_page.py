#!/usr/bin/env python3
"""Finishes the browser build in its output folder: the page's files, the manifest and its icons
(drawn here), the service worker naming this build, and brotli and gzip copies of what a server
can send compressed."""
import argparse
import gzip
import hashlib
import json
import shutil
import struct
import subprocess
import zlib
from pathlib import Path

PROGRAM = ["islands.js", "islands.wasm", "islands.data"]
COMPRESSED = PROGRAM + ["index.html", "app.js"]


def png(size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x / size, y / size))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon_pixel(u, v):
    """Open water with a group of five island tiles in a plus, the middle one the player's."""
    water = (29, 111, 165) if (int((u + v) * 14) % 2) else (33, 122, 178)
    tiles = [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]
    cell = 0.2
    for i, (tx, ty) in enumerate(tiles):
        x0 = 0.5 + (tx - 0.5) * cell
        y0 = 0.5 + (ty - 0.5) * cell
        du, dv = u - x0, v - y0
        if 0.012 <= du <= cell - 0.012 and 0.012 <= dv <= cell - 0.012:
            if du < 0.03 or dv < 0.03:
                return (238, 214, 160)  # the sand rim
            return (92, 176, 72) if i else (232, 96, 64)
    return water


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--page", required=True, type=Path)
    args.add_argument("--out", required=True, type=Path)
    a = args.parse_args()
    out = a.out
    for name in ["index.html", "app.js"]:
        shutil.copyfile(a.page / name, out / name)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size, icon_pixel))
    shutil.copyfile(a.page / "manifest.webmanifest.in", out / "manifest.webmanifest")

    files = ["./", "index.html", "app.js", "manifest.webmanifest", "icon-192.png",
             "icon-512.png"] + PROGRAM
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    build = digest.hexdigest()[:16]
    sw = (a.page / "sw.js.in").read_text()
    sw = sw.replace("@BUILD@", build).replace("@FILES@", json.dumps(files))
    (out / "sw.js").write_text(sw)

    brotli = shutil.which("brotli")
    for name in COMPRESSED:
        path = out / name
        with gzip.open(str(path) + ".gz", "wb", compresslevel=9) as z:
            z.write(path.read_bytes())
        if brotli:
            subprocess.run([brotli, "-f", "-q", "11", "-o", str(path) + ".br", str(path)],
                           check=True)
    print(f"page: build {build} in {out}")


if __name__ == "__main__":
    main()
