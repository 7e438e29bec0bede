#!/usr/bin/env python3
"""Fails on an include under src/ that runs upward or sideways between
subsystems. The layers, bottom up (DESIGN.md): a file may include headers of
its own subsystem and of the layers below it, nothing else."""
import pathlib
import re
import sys

# Bottom up; subsystems on one row share a layer and may not include each other.
LAYERS = [
    ["platform/events"],
    ["platform/engine"],
    ["platform/java", "platform/json", "platform/gui", "platform/clients"],
    ["toolkit"],
    ["services", "tools"],
    ["android", "ios"],
    ["ads_api"],
    ["inspector"],
    ["analytics"],
    ["sdk_tools"],
    ["scenes"],
]
LAYER = {name: level for level, row in enumerate(LAYERS) for name in row}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def subsystem(path: str) -> str | None:
    """The subsystem a path under src/ belongs to: the longest known prefix."""
    parts = path.split("/")
    for n in (2, 1):
        name = "/".join(parts[:n])
        if name in LAYER and len(parts) > n:
            return name
    return None


def main() -> int:
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    errors = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".mm"):
            continue
        rel = file.relative_to(src).as_posix()
        own = subsystem(rel)
        if own is None:
            errors.append(f"src/{rel}: not in a known subsystem (add its folder to LAYERS)")
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            resolved = (file.parent / target).resolve()
            if resolved.is_relative_to(src) and resolved.exists():
                target = resolved.relative_to(src).as_posix()
            elif not (src / target).exists():
                continue  # not one of ours
            other = subsystem(target)
            if other is None or other == own:
                continue
            if LAYER[other] >= LAYER[own]:
                line = text.count("\n", 0, match.start()) + 1
                way = "upward" if LAYER[other] > LAYER[own] else "sideways"
                errors.append(f"src/{rel}:{line}: includes {target} ({way}: {own} -> {other})")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
