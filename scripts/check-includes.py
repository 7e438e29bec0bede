#!/usr/bin/env python3
"""Checks the includes of our headers, before anything is compiled:

Every header's include spelling is its path from src/: <lumora/X> is
src/lumora/X, and src/ is the build's one include root, so what the compiler
would let through is checked here:

- layers: a file under src/lumora may include headers of its own subsystem and of
  the subsystems that src/lumora/CMakeLists.txt adds before it (its bottom-up
  order, read from there), nothing of one added after it;
- public headers: a header of src/lumora included from another folder (of src/,
  apps/, tests/, bench/, fuzz/, examples/) is listed under HEADERS of the
  lumora_library() in its folder's CMakeLists.txt. Only listed headers may
  be included from elsewhere and are installed; the others are the library's
  own;
- spelling: a header of src/lumora is included as <lumora/PATH>, never by a
  quoted path from src/lumora (a folder's quoted includes of its own neighbours
  stay as they are).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src" / "lumora"
# The layers, bottom up, in the order in which src/lumora/CMakeLists.txt adds them.
SUBDIRECTORY = re.compile(r"^\s*add_subdirectory\(\s*([\w/]+)\s*\)", re.M)
LAYERS = SUBDIRECTORY.findall((SRC / "CMakeLists.txt").read_text(encoding="utf-8"))
LAYER = {name: level for level, name in enumerate(LAYERS)}
# A quoted include (group 1) or one of the plugin's own, <lumora/...> (group 2).
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<lumora/([^>]+)>)', re.M)


def subsystem(path: str) -> str | None:
    """The subsystem a path under src/lumora belongs to: the longest known prefix."""
    parts = path.split("/")
    for n in (2, 1):
        name = "/".join(parts[:n])
        if name in LAYER and len(parts) > n:
            return name
    return None


SOURCES = (".h", ".hpp", ".cpp", ".cc", ".mm")
USERS = ["src", "apps", "tests", "bench", "fuzz", "examples", "scripts"]


def resolve(file: pathlib.Path, match: re.Match) -> pathlib.Path | None:
    """The header of src/lumora that an include names, if it names one."""
    quoted, plugin = match.group(1), match.group(2)
    candidate = SRC / plugin if plugin else (file.parent / quoted).resolve()
    if candidate.is_relative_to(SRC) and candidate.is_file():
        return candidate
    return None


def check_spelling(file: pathlib.Path, text: str, errors: list[str]) -> None:
    """A header of src/lumora named by a quoted path from there (the old spelling)."""
    for match in INCLUDE.finditer(text):
        quoted = match.group(1)
        if quoted and (SRC / quoted).is_file() and not (file.parent / quoted).is_file():
            line = text.count("\n", 0, match.start()) + 1
            errors.append(f"{file.relative_to(ROOT)}:{line}: include it as <lumora/{quoted}>")


def library_folder(header: pathlib.Path) -> pathlib.Path:
    """The folder whose CMakeLists.txt declares the library of a header."""
    folder = header.parent
    while not (folder / "CMakeLists.txt").exists() and folder != SRC:
        folder = folder.parent
    return folder


def is_listed(header: pathlib.Path, folder: pathlib.Path, listed: dict) -> bool:
    """Whether the CMakeLists.txt of `folder` names `header` (a public one)."""
    if header.suffix not in (".h", ".hpp"):
        return False
    if folder not in listed:
        listed[folder] = (folder / "CMakeLists.txt").read_text(encoding="utf-8")
    name = header.relative_to(folder).as_posix()
    return re.search(r"(?<![\w./-])" + re.escape(name) + r"(?![\w.-])", listed[folder]) is not None


def check_public_headers(errors: list[str]) -> None:
    listed: dict[pathlib.Path, str] = {}
    for top in USERS:
        for file in sorted((ROOT / top).rglob("*")):
            if file.suffix not in SOURCES or "build" in file.relative_to(ROOT).parts[0]:
                continue
            text = file.read_text(encoding="utf-8", errors="replace")
            check_spelling(file, text, errors)
            for match in INCLUDE.finditer(text):
                header = resolve(file, match)
                if header is None:
                    continue
                folder = library_folder(header)
                if file.is_relative_to(folder) and not is_listed(file, folder, listed):
                    continue  # the library's own sources see all of its folder
                if not is_listed(header, folder, listed):
                    line = text.count("\n", 0, match.start()) + 1
                    errors.append(
                        f"{file.relative_to(ROOT)}:{line}: includes {header.relative_to(SRC)}, "
                        f"which {folder.relative_to(ROOT)}/CMakeLists.txt does not list under "
                        "HEADERS (only listed headers are public)")


def main() -> int:
    src = SRC
    errors = []
    check_public_headers(errors)
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".mm"):
            continue
        rel = file.relative_to(src).as_posix()
        own = subsystem(rel)
        if own is None:
            errors.append(f"src/lumora/{rel}: not in a subsystem that src/lumora/CMakeLists.txt adds")
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            resolved = resolve(file, match)
            if resolved is None:
                continue  # not one of ours
            target = resolved.relative_to(src).as_posix()
            other = subsystem(target)
            if other is None or other == own:
                continue
            if LAYER[other] > LAYER[own]:
                line = text.count("\n", 0, match.start()) + 1
                errors.append(f"src/lumora/{rel}:{line}: includes {target} (upward: {own} -> {other}, "
                              "which src/lumora/CMakeLists.txt adds later)")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
