#!/usr/bin/env python3
"""Checks the engine's include graph: a folder includes only itself and the folders below it,
and nothing outside the engine includes a header from a folder's detail/."""
import pathlib
import re
import sys

# Lowest first. ui and look sit side by side on top and do not include each other.
LAYERS = {"base": 0, "objects": 1, "step": 2, "world": 3, "ui": 4, "look": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.M)

root = pathlib.Path(__file__).resolve().parent.parent
problems = []
for path in sorted(root.glob("src/**/*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(root / "src")
    inside = rel.parts[0] == "engine"
    if inside and (len(rel.parts) < 3 or rel.parts[1] not in LAYERS):
        problems.append(f"{rel}: engine files live in one of {', '.join(LAYERS)}")
        continue
    for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
        parts = target.split("/")
        folder = parts[0]
        if folder not in LAYERS:
            problems.append(f"{rel}: includes engine/{target}, which is in no engine folder")
        elif not inside and "detail" in parts:
            problems.append(f"{rel}: includes the engine's private engine/{target}")
        elif inside:
            own = rel.parts[1]
            if folder != own and LAYERS[folder] >= LAYERS[own]:
                problems.append(f"{rel}: includes engine/{target}, which is not below {own}/")
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
