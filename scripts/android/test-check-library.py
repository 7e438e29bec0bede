#!/usr/bin/env python3
"""Tests check-library.py on small libraries built for an Android target.

clang compiles and links them for aarch64-linux-android24 and
x86_64-linux-android24 with -nostdlib, against stub libraries made here from
bionic-symbols.txt (libc.so, libm.so, libdl.so, liblog.so, each symbol under
bionic's version name) and a stub libc++_shared.so, as the NDK links against
its own stubs. A library linked as the NDK links one must pass; each case of
the table breaks one rule a phone holds and must be refused for that reason.

  test-check-library.py WORK            the fixtures; WORK/<abi>/liblumora.so
                                        is the passing library of each ABI
  test-check-library.py WORK --desktop-library LIB --abi ABI
                                        LIB (this machine's glibc build of
                                        liblumora.so) must be refused for each
                                        reason it has
"""
import argparse
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE / "check-library.py"
EXPORTS = HERE.parent.parent / "cmake" / "android-exports.map"
TARGETS = {"arm64-v8a": "aarch64-linux-android24", "x86_64": "x86_64-linux-android24"}
# How the NDK links an app's library (what cmake/AndroidPackage.cmake asks).
LINK = ["-shared", "-nostdlib", "-fuse-ld=lld", "-Wl,--no-undefined", "-Wl,-z,max-page-size=16384",
        "-Wl,-z,now", "-Wl,-z,relro", f"-Wl,--version-script={EXPORTS}"]
SYSTEM = ["-lc", "-lm", "-ldl", "-llog", "-lc++_shared"]

# What the NDK's libc++_shared.so gives that the fixtures call: a std::__ndk1
# name, libc++abi's C names and operator new; and a name of another libc++
# (std::__1, this machine's), which only the refused case calls.
CXX_RUNTIME = ["_ZNSt6__ndk112basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEED1Ev",
               "__cxa_begin_catch", "__cxa_end_catch", "__gxx_personality_v0", "_Znwm", "_ZdlPv",
               "_ZNSt3__112basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEED1Ev"]

# A library as the NDK builds one: bionic calls at API 24 (LIBC, LIBC_N),
# libm, libdl, liblog, the C++ runtime; JNI_OnLoad and one function of the
# plugin's namespace exported, a helper hidden.
FIXTURE = r"""
typedef unsigned long size_t;
void *malloc(size_t);
void free(void *);
double cos(double);
void *dlopen(const char *, int);
int pthread_barrier_wait(void *);
int __android_log_write(int, const char *, const char *);
void ndk_string_destroy(void *) __asm__("_ZNSt6__ndk112basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEED1Ev");
void *cxa_begin_catch(void *) __asm__("__cxa_begin_catch");
void *operator_new(size_t) __asm__("_Znwm");

__attribute__((visibility("hidden"))) int helper(int x) { return x * 2; }

__attribute__((visibility("default"))) double plugin_api(double x) __asm__("_ZN6lumora9PluginApiEd");
double plugin_api(double x) {
  void *p = malloc(8);
  free(p);
  ndk_string_destroy(operator_new(24));
  cxa_begin_catch(0);
  pthread_barrier_wait(0);
  __android_log_write(4, "Lumora", "fixture");
  return cos(x) + helper(1) + (dlopen("libm.so", 0) != 0);
}

#ifndef NO_ONLOAD
__attribute__((visibility("default"))) int JNI_OnLoad(void *vm, void *reserved) { return 0x00010006; }
#endif
#ifdef TLS
__thread int counter;
__attribute__((visibility("default"))) int count(void) __asm__("_ZN6lumora5countEv");
int count(void) { return ++counter; }
#endif
#ifdef GLIBC_CALL
int *__errno_location(void);
__attribute__((visibility("default"))) int error(void) __asm__("_ZN6lumora5errorEv");
int error(void) { return *__errno_location(); }
#endif
#ifdef LATER_CALL
int getentropy(void *, size_t);
__attribute__((visibility("default"))) int entropy(void) __asm__("_ZN6lumora7entropyEv");
int entropy(void) { char b[4]; return getentropy(b, 4); }
#endif
#ifdef HOST_LIBCXX
void host_string_destroy(void *) __asm__("_ZNSt3__112basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEED1Ev");
__attribute__((visibility("default"))) void host(void *p) __asm__("_ZN6lumora4hostEPv");
void host(void *p) { host_string_destroy(p); }
#endif
#ifdef UNDEFINED_PLUGIN_CALL
void missing(const void *) __asm__("_ZN6lumora7missingERKNSt6__ndk112basic_stringIcNS0_11char_traitsIcEENS0_9allocatorIcEEEE");
__attribute__((visibility("default"))) void caller(const void *p) __asm__("_ZN6lumora6callerEPKv");
void caller(const void *p) { missing(p); }
#endif
#ifdef UNLISTED_EXPORT
__attribute__((visibility("default"))) int internal_helper(int x) { return x; }
#endif
#ifdef STD_EXPORT
__attribute__((visibility("default"))) void std_name(void) __asm__("_ZNSt6__ndk14moveEv");
void std_name(void) {}
#endif
#ifdef GNU_UNIQUE
__asm__(".section .data\n.globl _ZN6lumora6uniqueE\n.type _ZN6lumora6uniqueE, %gnu_unique_object\n"
        ".size _ZN6lumora6uniqueE, 4\n_ZN6lumora6uniqueE:\n.long 0\n.text\n");
#endif
"""

# name, compile flags, the LINK flags it leaves out, the flags it adds, and
# whether it is linked against stubs with glibc's version names; then the
# reason check-library.py must give.
NO_UNDEFINED = "-Wl,--no-undefined"
PAGES = "-Wl,-z,max-page-size=16384"
EXPORT_LIST = f"-Wl,--version-script={EXPORTS}"
EVERYTHING = "-Wl,--version-script=@ALL@"
CASES = [
    ("another library needed", [], [], ["-lfoo"], False, r"needs libfoo\.so, which is not one of"),
    ("a RUNPATH", [], [], ["-Wl,-rpath,/data/local/tmp"], False, r"has a RUNPATH \(/data/local/tmp\)"),
    ("4 KB pages", [], [PAGES], ["-Wl,-z,max-page-size=4096"], False,
     r"LOAD segments? aligned to 4096 bytes, not 16384"),
    ("lazy binding", [], ["-Wl,-z,now"], ["-Wl,-z,lazy"], False, r"not linked with BIND_NOW"),
    ("ELF TLS below API 29", ["-DTLS", "-fno-emulated-tls"], [], [], False,
     r"has a TLS segment, which bionic loads from API 29 only"),
    ("glibc's versions", [], [], [], True, r"asks libc\.so for versions that are not bionic's: GLIBC_2\.17"),
    ("a glibc-only call", ["-DGLIBC_CALL"], [NO_UNDEFINED], [], False,
     r"calls 1 C symbols that bionic does not have at API 24: __errno_location"),
    ("a call bionic has only later", ["-DLATER_CALL"], [NO_UNDEFINED], [], False,
     r"bionic does not have at API 24: getentropy"),
    ("another libc++", ["-DHOST_LIBCXX"], [], [], False,
     r"1 C\+\+ symbols that are neither the NDK's libc\+\+ \(std::__ndk1\) nor libc\+\+abi's: "
     r"std::__1::basic_string"),
    ("a plugin call left undefined", ["-DUNDEFINED_PLUGIN_CALL"], [NO_UNDEFINED], [], False,
     r"1 C\+\+ symbols that are neither the NDK's libc\+\+ \(std::__ndk1\) nor libc\+\+abi's: "
     r"lumora::missing\(std::__ndk1::basic_string"),
    ("an export the list does not name", ["-DUNLISTED_EXPORT"], [EXPORT_LIST], [EVERYTHING], False,
     r"exports 1 symbols that android-exports\.map does not name: internal_helper"),
    ("a std:: export", ["-DSTD_EXPORT"], [EXPORT_LIST], [EVERYTHING], False,
     r"exports 1 symbols of std:: or nlohmann::: std::__ndk1::move\(\)"),
    ("no JNI_OnLoad", ["-DNO_ONLOAD"], [], [], False, r"does not export JNI_OnLoad"),
    ("a GNU unique symbol", ["-DGNU_UNIQUE"], [], [], False,
     r"has 1 STB_GNU_UNIQUE symbols, which bionic does not know: _ZN6lumora6uniqueE"),
]

# This machine's glibc liblumora.so: every reason it has, each of which a
# phone refuses it for.
DESKTOP_REASONS = [
    r"needs libc\.so\.6, which is not one of",
    r"needs libc\+\+\.so\.1, which is not one of",
    r"needs liblog\.so\.0, which is not one of",
    r"asks libc\.so\.6 for versions that are not bionic's: GLIBC_",
    r"has a RUNPATH",
    r"has a TLS segment, which bionic loads from API 29 only",
    r"C symbols that bionic does not have at API 24: .*__errno_location",
    r"C\+\+ symbols that are neither the NDK's libc\+\+ \(std::__ndk1\) nor libc\+\+abi's: std::__1::",
]


def run(command: list[str]) -> None:
    subprocess.run(command, check=True)


def bionic_libraries() -> dict[str, dict[str, list[str]]]:
    """library -> version -> symbols, from bionic-symbols.txt, in file order."""
    libraries: dict[str, dict[str, list[str]]] = {}
    current: list[str] = []
    for line in (HERE / "bionic-symbols.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        section = re.fullmatch(r"\[(\w+) (\d+) (\w+)\]", line)
        if section:
            current = libraries.setdefault(section.group(1), {}).setdefault(section.group(3), [])
        elif line:
            current += line.split()
    return libraries


def stub(folder: pathlib.Path, target: str, soname: str, versions: dict[str, list[str]]) -> None:
    """A shared library defining each symbol (as a function) under its version."""
    source = folder / f"{soname}.c"
    source.write_text("".join(f"void {name}(void) {{}}\n" for names in versions.values()
                              for name in names if re.fullmatch(r"[A-Za-z_]\w*", name)))
    script = folder / f"{soname}.map"
    text, previous = "", ""
    for version, names in versions.items():
        if version:
            text += f"{version} {{\n  global:\n" + "".join(f"    {n};\n" for n in names) + "}"
            text += f" {previous};\n" if previous else ";\n"
            previous = version
    script.write_text(text or "{ global: *; };\n")
    run(["clang", f"--target={target}", "-fPIC", "-shared", "-nostdlib", "-fuse-ld=lld",
         "-w", f"-Wl,-soname,{soname}", f"-Wl,--version-script={script}", "-o",
         str(folder / soname), str(source)])


def make_stubs(folder: pathlib.Path, target: str, glibc_versions: bool) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for library, versions in bionic_libraries().items():
        if glibc_versions:
            versions = {"GLIBC_2.17": [n for names in versions.values() for n in names]}
        stub(folder, target, f"{library}.so", versions)
    stub(folder, target, "libc++_shared.so", {"": CXX_RUNTIME})
    stub(folder, target, "libfoo.so", {"": ["foo"]})


def build(work: pathlib.Path, abi: str, name: str, cflags: list[str], drop: list[str],
          add: list[str], glibc_versions: bool) -> pathlib.Path:
    target = TARGETS[abi]
    stubs = work / "stubs" / abi / ("glibc" if glibc_versions else "bionic")
    if not stubs.is_dir():
        make_stubs(stubs, target, glibc_versions)
    out = work / abi / name / "liblumora.so"
    out.parent.mkdir(parents=True, exist_ok=True)
    source = work / "fixture.c"
    source.write_text(FIXTURE)
    everything = work / "all-exports.map"
    everything.write_text("{ global: *; };\n")
    link = [f for f in LINK if f not in drop] + [f.replace("@ALL@", str(everything)) for f in add]
    run(["clang", f"--target={target}", "-fPIC", "-O1", "-w", *cflags, *link, f"-L{stubs}",
         "-o", str(out), str(source), *SYSTEM])
    return out


def check(library: pathlib.Path, abi: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), str(library), "--abi", abi,
                           "--exports", str(EXPORTS)], capture_output=True, text=True)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("work", type=pathlib.Path)
    parser.add_argument("--desktop-library", type=pathlib.Path)
    parser.add_argument("--abi", choices=sorted(TARGETS))
    args = parser.parse_args()
    failures = []
    if args.desktop_library:
        result = check(args.desktop_library, args.abi)
        print(result.stdout + result.stderr, end="")
        if result.returncode == 0:
            failures.append(f"{args.desktop_library} passed the check")
        failures += [f"the check did not give the reason /{reason}/ for {args.desktop_library}"
                     for reason in DESKTOP_REASONS if not re.search(reason, result.stderr)]
    else:
        args.work.mkdir(parents=True, exist_ok=True)
        for abi in sorted(TARGETS):
            good = build(args.work, abi, "good", [], [], [], False)
            (args.work / abi / "liblumora.so").write_bytes(good.read_bytes())
            result = check(good, abi)
            print(f"-- {abi}, linked as the NDK links: {result.stdout.strip()}")
            if result.returncode != 0:
                failures.append(f"the {abi} fixture was refused:\n{result.stderr}")
        for name, cflags, drop, add, glibc, reason in CASES:
            library = build(args.work, "arm64-v8a", re.sub(r"\W+", "-", name), cflags, drop, add,
                            glibc)
            result = check(library, "arm64-v8a")
            print(f"-- {name}: {result.stderr.strip()}")
            if result.returncode == 0 or not re.search(reason, result.stderr):
                failures.append(f"{name}: not refused for /{reason}/:\n{result.stdout}{result.stderr}")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
