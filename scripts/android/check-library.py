#!/usr/bin/env python3
"""Checks that an android build of liblumora.so is fit for a device:

- it is an ELF of its ABI (arm64-v8a: AArch64, x86_64: x86-64);
- its LOAD segments are aligned to 16 KB pages at least;
- it is linked with RELRO and BIND_NOW, without text relocations;
- it needs only the system libraries, the NDK's C++ runtime and what the AAR
  carries beside it (NEEDED_ON_DEVICE, HOST_STAND_INS);
- every undefined symbol is defined by a library it may need other than the
  C library (the C++ runtime, liblog, the bundled libraries, found in
  --search folders), or is in bionic at the minimum API
  (bionic-symbols.txt), or is one of the few names only this machine's
  toolchain asks for (host-only-symbols.txt, each with its reason);
- it exports JNI_OnLoad and the public API only: nothing of the C++ standard
  library, nlohmann, simdjson, PCRE2 or the iOS road. The export count is
  printed.

  check-library.py LIBRARY --abi ABI [--min-api 24] [--search DIR]...
"""
import argparse
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
MACHINES = {"arm64-v8a": "AArch64", "x86_64": "Advanced Micro Devices X86-64"}
PAGE = 16 * 1024
# What a device gives an app's library, and what the app carries.
NEEDED_ON_DEVICE = {"libc.so", "libm.so", "libdl.so", "liblog.so", "libc++_shared.so",
                    "libsimdjson.so"}
# This machine's names for them: glibc, its loader, and the pieces of LLVM's
# C++ runtime that the NDK ships as the one libc++_shared.so (libgcc_s holds
# the unwinder the NDK links statically).
HOST_STAND_INS = {
    "libc.so.6": "libc.so", "libm.so.6": "libm.so", "libdl.so.2": "libdl.so",
    "ld-linux-x86-64.so.2": "the loader", "ld-linux-aarch64.so.1": "the loader",
    "libc++.so.1": "libc++_shared.so", "libc++abi.so.1": "libc++_shared.so",
    "libunwind.so.1": "libc++_shared.so", "libgcc_s.so.1": "libc++_shared.so",
    "liblog.so.0": "liblog.so",
}
C_LIBRARIES = {"libc.so", "libm.so", "libdl.so"}
# Exports that are not the public API, by the outermost scope of the mangled
# name: the C++ standard library's, nlohmann's, simdjson's, the iOS road's;
# and PCRE2's C API, which is linked in.
# Weak definitions of std:: are let through: inline code and type information
# that libc++'s own headers give default visibility (vague linkage: the
# loader keeps one copy in the process).
FOREIGN_SCOPES = {"std", "nlohmann", "simdjson"}


def outer_scope(mangled: str) -> str:
    """The first name of a mangled symbol's scope: std for _ZNSt3__16vector..."""
    match = re.match(r"_Z(?:T[VIST]|GV|TH|TW)?N?[rVKRO]*(St|\d+)", mangled)
    if not match:
        return mangled
    if match.group(1) == "St":
        return "std"
    start = match.end()
    return mangled[start:start + int(match.group(1))]


def foreign(mangled: str, bind: str) -> bool:
    scope = outer_scope(mangled)
    if scope == "std" and bind == "WEAK":
        return False
    return (scope in FOREIGN_SCOPES or "_iOS" in mangled or "LumoraIOS" in mangled
            or mangled.startswith("pcre2_"))


def readelf(*args: str) -> str:
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True,
                          text=True).stdout


def bionic_symbols() -> dict[str, int]:
    levels: dict[str, int] = {}
    level = 0
    for line in (HERE / "bionic-symbols.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        section = re.fullmatch(r"\[(\w+) (\d+)\]", line)
        if section:
            level = int(section.group(2))
            continue
        for name in line.split():
            levels.setdefault(name, level)
    return levels


def host_only_symbols() -> dict[str, str]:
    reasons = {}
    for line in (HERE / "host-only-symbols.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            name, reason = line.split(None, 1)
            reasons[name] = reason.strip()
    return reasons


def dynamic_symbols(path: pathlib.Path) -> list[tuple[str, str, str, str]]:
    """(name, version, section index, binding) of each dynamic symbol but the null one."""
    symbols = []
    for line in readelf("--dyn-syms", str(path)).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].rstrip(":").isdigit() or fields[0] == "0:":
            continue
        name, _, version = fields[7].partition("@")
        symbols.append((name, version.lstrip("@"), fields[6], fields[4]))
    return symbols


def needed(path: pathlib.Path) -> list[str]:
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf("-d", str(path)))


def find(name: str, folders: list[pathlib.Path]) -> pathlib.Path | None:
    for folder in folders:
        if (folder / name).is_file():
            return folder / name
    return None


def demangle(names: list[str]) -> list[str]:
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("library", type=pathlib.Path)
    parser.add_argument("--abi", required=True, choices=sorted(MACHINES))
    parser.add_argument("--min-api", type=int, default=24)
    parser.add_argument("--search", type=pathlib.Path, action="append", default=[])
    args = parser.parse_args()
    library = args.library
    faults = []

    machine = re.search(r"Machine:\s+(.+)", readelf("-h", str(library))).group(1).strip()
    if machine != MACHINES[args.abi]:
        faults.append(f"machine is {machine}, not {MACHINES[args.abi]} ({args.abi})")

    program = readelf("-l", str(library))
    for align in re.findall(r"^\s*LOAD\s+.*\s(0x[0-9a-f]+)$", program, re.M):
        if int(align, 16) < PAGE:
            faults.append(f"a LOAD segment is aligned to {int(align, 16)} bytes, not {PAGE}")
    if "GNU_RELRO" not in program:
        faults.append("no RELRO segment (link with -z relro)")
    dynamic = readelf("-d", str(library))
    if not re.search(r"\(FLAGS\)\s.*BIND_NOW|\(FLAGS_1\)\s.*NOW", dynamic):
        faults.append("not linked with BIND_NOW (-z now)")
    if "TEXTREL" in dynamic:
        faults.append("text relocations")

    folders = [library.parent, *args.search]
    providers: set[str] = set()
    for name in needed(library):
        device = HOST_STAND_INS.get(name, name)
        if device not in NEEDED_ON_DEVICE and device != "the loader":
            faults.append(f"needs {name}, which neither a device nor the AAR gives")
            continue
        if device in C_LIBRARIES or device == "the loader":
            continue
        found = find(name, folders)
        if found is None:
            faults.append(f"needs {name}, not found in {' '.join(map(str, folders))}")
            continue
        providers |= {n for n, _, index, _ in dynamic_symbols(found) if index != "UND"}

    bionic = bionic_symbols()
    host_only = host_only_symbols()
    symbols = dynamic_symbols(library)
    for name, version, index, _ in symbols:
        if index != "UND" or name in providers or name in host_only:
            continue
        level = bionic.get(name)
        if level is None:
            faults.append(f"calls {name}{'@' + version if version else ''}, "
                          "which bionic does not have at API " + str(args.min_api))
        elif level > args.min_api:
            faults.append(f"calls {name}, which bionic has from API {level} only")

    exports = sorted(name for name, _, index, _ in symbols if index != "UND")
    if "JNI_OnLoad" not in exports:
        faults.append("does not export JNI_OnLoad")
    leaked = demangle(sorted(name for name, _, index, bind in symbols
                             if index != "UND" and foreign(name, bind)))
    for name in leaked[:20]:
        faults.append(f"exports {name}")
    if len(leaked) > 20:
        faults.append(f"... and {len(leaked) - 20} more exports that are not the public API")

    print(f"{library.name} ({args.abi}): {len(exports)} exported symbols, needs "
          + " ".join(needed(library)))
    for fault in faults:
        print(f"{library}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
