#!/usr/bin/env python3
"""Checks a library bound for an APK by the rules a phone's loader and the
store apply, with no exemption for the machine that built it:

- it is an ELF of its ABI (arm64-v8a: AArch64, x86_64: x86-64) with the
  OS/ABI System V (a GNU OS/ABI marks GNU extensions bionic lacks) and no
  STB_GNU_UNIQUE symbol;
- every LOAD segment is aligned to 16 KB at least (64-bit apps for Android
  15 and later); it is linked with RELRO and BIND_NOW, without text
  relocations;
- it needs only libc.so, libm.so, libdl.so, liblog.so and libc++_shared.so,
  and only the symbol versions these define at the minimum API (bionic's
  LIBC, LIBC_N, ... and LIBLOG); it has no RUNPATH or RPATH (an APK's
  libraries are found by the app's loader namespace);
- it has no TLS segment below API 29 (bionic takes ELF TLS from API 29; the
  NDK emulates thread_local below it);
- every undefined C symbol is in bionic-symbols.txt at the minimum API, and
  every undefined C++ symbol is the NDK's libc++ (std::__ndk1) or libc++abi's
  (its C names, operator new and delete, the exception and type_info classes
  of namespace std);
- it exports JNI_OnLoad and only what the export list (a linker version
  script, --exports) names as global, nothing of std:: or nlohmann::. The
  export count is printed.

  check-library.py LIBRARY --abi ABI --exports MAP [--min-api 24]
                   [--readelf READELF] [--cxxfilt CXXFILT]

Exit status 1 with one line a reason when the library fails.
"""
import argparse
import fnmatch
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
MACHINES = {"arm64-v8a": "AArch64", "x86_64": "Advanced Micro Devices X86-64"}
PAGE = 16 * 1024
# The files an app's library may need: the system's and the NDK's C++ runtime.
SYSTEM_LIBRARIES = ["libc.so", "libm.so", "libdl.so", "liblog.so", "libc++_shared.so"]
# bionic's version nodes and the API level that brought each (libc.map.txt,
# libdl.map.txt, liblog.map.txt).
VERSION_LEVELS = {
    "LIBC": 21, "LIBC_N": 24, "LIBC_O": 26, "LIBC_OMR1": 27, "LIBC_P": 28, "LIBC_Q": 29,
    "LIBC_R": 30, "LIBC_S": 31, "LIBC_T": 33, "LIBC_U": 34, "LIBC_V": 35,
    "LIBLOG": 21, "LIBLOG_Q": 29, "LIBLOG_R": 30,
}
ELF_TLS_LEVEL = 29
# libc++abi's names: what libc++_shared.so defines outside std::__ndk1.
CXXABI_C_NAMES = ["__cxa_*", "__gxx_personality_v0", "__dynamic_cast"]
CXXABI_DEMANGLED = [
    "operator new*", "operator delete*",
    "*__cxxabiv1::*",
    "typeinfo for bool", "typeinfo for char", "typeinfo for int", "typeinfo for long",
    "typeinfo for unsigned *", "typeinfo for void*", "typeinfo for char const*",
]
# The classes and functions libc++ keeps in plain std (the stable ABI shared
# with libc++abi), not in its versioned namespace.
STD_STABLE = ["exception", "bad_exception", "bad_alloc", "bad_array_new_length", "bad_cast",
              "bad_typeid", "type_info", "logic_error", "runtime_error", "domain_error",
              "invalid_argument", "length_error", "out_of_range", "range_error",
              "overflow_error", "underflow_error", "terminate", "set_terminate", "get_terminate",
              "uncaught_exception", "uncaught_exceptions", "set_new_handler", "get_new_handler",
              "nothrow"]
# Exports that are never the plugin's API, by the outermost scope of the
# mangled name (a function template's demangled name starts with its return
# type, so the mangled one is read).
FOREIGN_EXPORT_SCOPES = {"std", "nlohmann"}


def outer_scope(mangled: str) -> str:
    """The first name of a mangled symbol's scope: std for _ZNSt6__ndk16vector..."""
    match = re.match(r"_Z(?:T[VIST]|GVZ?|TH|TW|Th[n\d]+_|Tv[n\d]+_n[\d]+_)?Z?N?[rVKRO]*(St|\d+)",
                     mangled)
    if not match:
        return mangled
    if match.group(1) == "St":
        return "std"
    start = match.end()
    return mangled[start:start + int(match.group(1))]


# binutils' readelf and c++filt, or LLVM's (the NDK's llvm-readelf and
# llvm-cxxfilt print the same): --readelf, --cxxfilt.
TOOLS = {"readelf": "readelf", "c++filt": "c++filt"}


def readelf(*args: str) -> str:
    return subprocess.run([TOOLS["readelf"], "-W", *args], check=True, capture_output=True,
                          text=True).stdout


def demangle(names: list[str]) -> list[str]:
    if not names:
        return []
    out = subprocess.run([TOOLS["c++filt"]], input="\n".join(names), check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def bionic_symbols() -> dict[str, tuple[int, str]]:
    """Each symbol of bionic-symbols.txt with its API level and version."""
    symbols: dict[str, tuple[int, str]] = {}
    level, version = 0, ""
    for line in (HERE / "bionic-symbols.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        section = re.fullmatch(r"\[(\w+) (\d+) (\w+)\]", line)
        if section:
            level, version = int(section.group(2)), section.group(3)
            continue
        for name in line.split():
            symbols.setdefault(name, (level, version))
    return symbols


def export_patterns(path: pathlib.Path) -> tuple[list[str], list[str]]:
    """The global patterns of a version script: (C names, extern "C++" ones)."""
    text = re.sub(r"/\*.*?\*/", "", path.read_text(), flags=re.S)
    text = re.sub(r"#[^\n]*", "", text)
    c_names: list[str] = []
    cxx_names: list[str] = []
    for body in re.findall(r"global:(.*?)(?:local:|\}\s*;\s*$)", text, flags=re.S):
        for block in re.findall(r'extern\s+"C\+\+"\s*\{(.*?)\}\s*;', body, flags=re.S):
            cxx_names += [p.strip().strip('"') for p in block.split(";") if p.strip()]
        body = re.sub(r'extern\s+"C\+\+"\s*\{.*?\}\s*;', "", body, flags=re.S)
        c_names += [p.strip().strip('"') for p in body.split(";") if p.strip()]
    return c_names, cxx_names


def dynamic_symbols(path: pathlib.Path) -> list[tuple[str, str, str, str]]:
    """(name, version, section index, binding) of each dynamic symbol but the null one."""
    symbols = []
    for line in readelf("--dyn-syms", str(path)).splitlines():
        # Binding 10 is STB_GNU_UNIQUE, which readelf names so only in a GNU OS/ABI file.
        fields = line.replace("<OS specific>: 10", "UNIQUE").split()
        if len(fields) < 8 or not fields[0].rstrip(":").isdigit() or fields[0] == "0:":
            continue
        name, _, version = fields[7].partition("@")
        symbols.append((name, version.lstrip("@"), fields[6], fields[4]))
    return symbols


def version_needs(path: pathlib.Path) -> list[tuple[str, str]]:
    """(file, version) of each version the library asks of another."""
    needs = []
    current = ""
    section = readelf("-V", str(path)).partition("Version needs section")[2]
    for line in section.splitlines():
        file = re.search(r"File: (\S+)", line)
        if file:
            current = file.group(1)
        name = re.search(r"Name: (\S+)", line)
        if name and current:
            needs.append((current, name.group(1)))
    return needs


def listed(names: list[str], limit: int = 8) -> str:
    shown = ", ".join(names[:limit])
    return shown + (f" and {len(names) - limit} more" if len(names) > limit else "")


# A name of the NDK's libc++ itself: an entity of std::__ndk1 (a const or
# volatile member too), or its vtable, typeinfo, typeinfo name or guard
# variable. A name that only mentions the namespace (a plugin function taking
# a std::string) is not one.
NDK_LIBCXX_NAME = re.compile(r"_Z(?:T[VIS]|GV)?N[VKrO]*St6__ndk1")


def is_cxx_runtime(mangled: str, demangled: str) -> bool:
    if NDK_LIBCXX_NAME.match(mangled):
        return True
    if any(fnmatch.fnmatchcase(mangled, p) for p in CXXABI_C_NAMES):
        return True
    if any(fnmatch.fnmatchcase(demangled, p) for p in CXXABI_DEMANGLED):
        return True
    stable = re.fullmatch(r"(?:vtable for |typeinfo for |typeinfo name for )?std::(\w+)(?:::.*|\(.*)?",
                          demangled)
    return bool(stable) and stable.group(1) in STD_STABLE


def check(library: pathlib.Path, abi: str, exports_map: pathlib.Path, min_api: int) -> list[str]:
    faults = []
    header = readelf("-h", str(library))
    machine = re.search(r"Machine:\s+(.+)", header).group(1).strip()
    if machine != MACHINES[abi]:
        faults.append(f"machine is {machine}, not {MACHINES[abi]} ({abi})")
    os_abi = re.search(r"OS/ABI:\s+(.+)", header).group(1).strip()
    if os_abi != "UNIX - System V":
        faults.append(f"OS/ABI is {os_abi}, not UNIX - System V")

    program = readelf("-l", str(library))
    small = [int(a, 16) for a in re.findall(r"^\s*LOAD\s+.*\s(0x[0-9a-f]+)$", program, re.M)
             if int(a, 16) < PAGE]
    if small:
        faults.append(f"{len(small)} LOAD segments aligned to {min(small)} bytes, not {PAGE} "
                      "(link with -z max-page-size=16384)")
    if "GNU_RELRO" not in program:
        faults.append("no RELRO segment (link with -z relro)")
    if re.search(r"^\s*TLS\s", program, re.M) and min_api < ELF_TLS_LEVEL:
        faults.append(f"has a TLS segment, which bionic loads from API {ELF_TLS_LEVEL} only "
                      f"(minimum API {min_api}: thread_local must be emulated, -femulated-tls)")

    dynamic = readelf("-d", str(library))
    if not re.search(r"\(FLAGS\)\s.*BIND_NOW|\(FLAGS_1\)\s.*NOW", dynamic):
        faults.append("not linked with BIND_NOW (-z now)")
    if "TEXTREL" in dynamic:
        faults.append("text relocations")
    for kind, path in re.findall(r"\((RPATH|RUNPATH)\)\s+Library \w+: \[([^\]]*)\]", dynamic):
        faults.append(f"has a {kind} ({path}); an APK's libraries take none")
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    for name in needed:
        if name not in SYSTEM_LIBRARIES:
            faults.append(f"needs {name}, which is not one of {' '.join(SYSTEM_LIBRARIES)}")

    foreign_versions: dict[str, list[str]] = {}
    for file, version in version_needs(library):
        level = VERSION_LEVELS.get(version)
        if level is None:
            foreign_versions.setdefault(file, []).append(version)
        elif level > min_api:
            faults.append(f"asks {file} for version {version}, which bionic has from API {level}")
    for file, versions in foreign_versions.items():
        faults.append(f"asks {file} for versions that are not bionic's: {listed(sorted(versions))}")

    symbols = dynamic_symbols(library)
    unique = [name for name, _, _, bind in symbols if bind == "UNIQUE"]
    if unique:
        faults.append(f"has {len(unique)} STB_GNU_UNIQUE symbols, which bionic does not know: "
                      + listed(unique))

    bionic = bionic_symbols()
    undefined = [(name, version) for name, version, index, _ in symbols if index == "UND"]
    missing, too_new = [], []
    for name, version in undefined:
        if name.startswith("_Z") or any(fnmatch.fnmatchcase(name, p) for p in CXXABI_C_NAMES):
            continue
        level = bionic.get(name, (None, ""))[0]
        if level is None:
            missing.append(name + (f"@{version}" if version else ""))
        elif level > min_api:
            too_new.append(f"{name} (API {level})")
    if missing:
        faults.append(f"calls {len(missing)} C symbols that bionic does not have at API "
                      f"{min_api}: " + listed(missing, 16))
    if too_new:
        faults.append(f"calls {len(too_new)} C symbols that bionic has only after API "
                      f"{min_api}: " + listed(too_new))
    mangled = [name for name, _ in undefined if name.startswith("_Z")]
    foreign_runtime = [d for m, d in zip(mangled, demangle(mangled)) if not is_cxx_runtime(m, d)]
    if foreign_runtime:
        faults.append(f"asks for {len(foreign_runtime)} C++ symbols that are neither the NDK's "
                      "libc++ (std::__ndk1) nor libc++abi's: " + listed(foreign_runtime, 4))

    exports = [name for name, _, index, _ in symbols if index != "UND"]
    c_patterns, cxx_patterns = export_patterns(exports_map)
    if "JNI_OnLoad" not in exports:
        faults.append("does not export JNI_OnLoad")
    unlisted, foreign = [], []
    for name, demangled in zip(exports, demangle(exports)):
        if outer_scope(name) in FOREIGN_EXPORT_SCOPES:
            foreign.append(demangled)
        elif not (any(fnmatch.fnmatchcase(name, p) for p in c_patterns)
                  or any(fnmatch.fnmatchcase(demangled, p) for p in cxx_patterns)):
            unlisted.append(demangled)
    if foreign:
        faults.append(f"exports {len(foreign)} symbols of std:: or nlohmann::: " + listed(foreign, 4))
    if unlisted:
        faults.append(f"exports {len(unlisted)} symbols that {exports_map.name} does not name: "
                      + listed(unlisted, 4))

    print(f"{library.name} ({abi}, API {min_api}): {len(exports)} exported symbols, needs "
          + (" ".join(needed) or "nothing"))
    return faults


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("library", type=pathlib.Path)
    parser.add_argument("--abi", required=True, choices=sorted(MACHINES))
    parser.add_argument("--exports", type=pathlib.Path, required=True,
                        help="the version script the library is linked with")
    parser.add_argument("--min-api", type=int, default=24)
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--cxxfilt", default="c++filt")
    args = parser.parse_args()
    TOOLS.update({"readelf": args.readelf, "c++filt": args.cxxfilt})
    faults = check(args.library, args.abi, args.exports, args.min_api)
    for fault in faults:
        print(f"{args.library}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
