#!/usr/bin/env python3
"""Checks the AAR an app module takes (lumora-<version>.aar):

- exactly AndroidManifest.xml (minimum API 24), classes.jar, proguard.txt,
  R.txt and, per ABI, jni/<abi>/liblumora.so with the libsimdjson.so it needs;
- classes.jar holds the engine's Java side as Java 8 class files;
- proguard.txt is the shipped consumer rules file;
- each library is the ELF of its ABI.

  check-aar.py AAR --rules java/engine/proguard.txt --abi arm64-v8a --abi x86_64
"""
import argparse
import io
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

MACHINES = {"arm64-v8a": "AArch64", "x86_64": "Advanced Micro Devices X86-64"}
CLASSES = ["plexa/engine/PlexaPlayer.class", "plexa/engine/NativeInvocationHandler.class"]
JAVA_8 = 52


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("aar", type=pathlib.Path)
    parser.add_argument("--rules", type=pathlib.Path, required=True)
    parser.add_argument("--abi", action="append", required=True, choices=sorted(MACHINES))
    args = parser.parse_args()
    faults = []
    with zipfile.ZipFile(args.aar) as aar:
        names = sorted(aar.namelist())
        wanted = sorted(["AndroidManifest.xml", "classes.jar", "proguard.txt", "R.txt"]
                        + [f"jni/{abi}/{lib}" for abi in args.abi
                           for lib in ("liblumora.so", "libsimdjson.so")])
        if names != wanted:
            faults.append(f"holds {names}, not {wanted}")
        present = set(names)
        if "AndroidManifest.xml" in present:
            manifest = aar.read("AndroidManifest.xml").decode()
            if not re.search(r'android:minSdkVersion="24"', manifest):
                faults.append("the manifest does not name minimum API 24")
        if "classes.jar" in present:
            with zipfile.ZipFile(io.BytesIO(aar.read("classes.jar"))) as jar:
                for name in CLASSES:
                    if name not in jar.namelist():
                        faults.append(f"classes.jar lacks {name}")
                        continue
                    major = int.from_bytes(jar.read(name)[6:8], "big")
                    if major > JAVA_8:
                        faults.append(f"{name} is class version {major}, newer than Java 8")
        if "proguard.txt" in present and aar.read("proguard.txt") != args.rules.read_bytes():
            faults.append(f"proguard.txt is not {args.rules}")
        with tempfile.TemporaryDirectory() as folder:
            for name in names:
                match = re.fullmatch(r"jni/([^/]+)/[^/]+\.so", name)
                if not match or match.group(1) not in MACHINES:
                    continue
                path = pathlib.Path(aar.extract(name, folder))
                header = subprocess.run(["readelf", "-h", str(path)], capture_output=True,
                                        text=True, check=True).stdout
                machine = re.search(r"Machine:\s+(.+)", header).group(1).strip()
                if machine != MACHINES[match.group(1)]:
                    faults.append(f"{name} is an ELF for {machine}")
    for name in names:
        print(f"{args.aar.name}: {name}")
    for fault in faults:
        print(f"{args.aar}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
