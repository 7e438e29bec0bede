#!/usr/bin/env python3
"""Writes the Java runtime's classes (a JDK's java.base.jmod) as a library jar
that ProGuard 6.2 reads: it refuses class files newer than Java 13, and the
JDK here is 17. Only the class-file version is lowered; ProGuard reads a
library class for its name, hierarchy and member signatures, which are the
same. (An app's shrinker reads android.jar of its compile SDK instead.)

  proguard-library-jar.py JMOD OUTPUT_JAR
"""
import struct
import sys
import zipfile

JAVA_8 = 52


def main() -> int:
    jmod, output = sys.argv[1], sys.argv[2]
    # A jmod is a zip file behind a 4-byte header, which zipfile skips.
    with zipfile.ZipFile(jmod) as source, \
            zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as target:
        for entry in source.infolist():
            name = entry.filename
            if not name.startswith("classes/") or not name.endswith(".class") \
                    or name.endswith("module-info.class"):
                continue
            data = bytearray(source.read(entry))
            data[6:8] = struct.pack(">H", JAVA_8)  # major version, after magic and minor
            target.writestr(name[len("classes/"):], bytes(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
