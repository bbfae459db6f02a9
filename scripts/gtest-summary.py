#!/usr/bin/env python3
"""Adds up the GoogleTest results that the test shards wrote as XML files.

CTest counts processes, each running many cases; this counts the cases."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

passed = failed = skipped = 0
for path in sorted(Path(sys.argv[1]).glob("*.xml")):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        failed += 1
        print(f"unreadable results: {path.name}", file=sys.stderr)
        continue
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        elif case.get("status", "run") == "run":
            passed += 1
        else:
            skipped += 1
print(f"gtest: {passed} passed, {failed} failed, {skipped} skipped")
