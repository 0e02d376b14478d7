#!/usr/bin/env python3
"""Independent, strict reader of project.pbxproj files as Xcode lays them out.

Written from the format notes alone: the "// !$*UTF8*$!" first line, then one dictionary of
dictionaries, arrays and strings; a string is bare when it consists of A-Z a-z 0-9 _ $ . / only,
else quoted with the escapes \\" \\\\ \\n \\t \\r and \\Uxxxx; every dictionary entry ends with ";"
and every array item with ","; block comments may stand between any two tokens. Anything else
(a raw control character in a quoted string, a key given twice, a stray token) is an error.

  pbxproj_reference.py summary FILE
      Prints, one per line:
        object ISA KEY,KEY,...          every object with its keys in file order (lines sorted)
        entry DEPTH ISA NAME PATH       everything under each group named "sdklibs", depth first
        target NAME                     every PBXNativeTarget
        comment TEXT                    every block comment after the first line
      NAME, PATH and TEXT are the hex digits of the UTF-8 bytes ("-" for an absent field), so that
      any character survives. A file that is not well formed gives a message on standard error
      and exit status 1.
"""
import sys

BARE = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$./")
HEADER = "// !$*UTF8*$!\n"
ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t", "r": "\r"}
GROUP_KINDS = ("PBXGroup", "PBXVariantGroup", "XCVersionGroup")


class Malformed(Exception):
    pass


class Reader:
    def __init__(self, text):
        if not text.startswith(HEADER):
            raise Malformed("the first line is not " + HEADER.strip())
        self.text = text
        self.pos = len(HEADER)
        self.comments = []

    def fail(self, message):
        line = self.text.count("\n", 0, self.pos) + 1
        raise Malformed(f"line {line}: {message}")

    def skip(self):
        while self.pos < len(self.text):
            c = self.text[self.pos]
            if c in " \t\n":
                self.pos += 1
            elif self.text.startswith("/*", self.pos):
                end = self.text.find("*/", self.pos + 2)
                if end < 0:
                    self.fail("unterminated comment")
                self.comments.append(self.text[self.pos + 2:end])
                self.pos = end + 2
            else:
                return

    def peek(self):
        self.skip()
        if self.pos >= len(self.text):
            self.fail("unexpected end of file")
        return self.text[self.pos]

    def expect(self, wanted):
        if self.peek() != wanted:
            self.fail(f"expected {wanted!r}, found {self.text[self.pos]!r}")
        self.pos += 1

    def value(self):
        c = self.peek()
        if c == "{":
            return self.dictionary()
        if c == "(":
            return self.array()
        return self.string()

    def dictionary(self):
        self.expect("{")
        result = {}
        while self.peek() != "}":
            key = self.string()
            if key in result:
                self.fail(f"key {key!r} given twice")
            self.expect("=")
            result[key] = self.value()
            self.expect(";")
        self.pos += 1
        return result

    def array(self):
        self.expect("(")
        result = []
        while self.peek() != ")":
            result.append(self.value())
            self.expect(",")
        self.pos += 1
        return result

    def string(self):
        c = self.peek()
        if c in BARE:
            start = self.pos
            while self.pos < len(self.text) and self.text[self.pos] in BARE:
                self.pos += 1
            return self.text[start:self.pos]
        if c != '"':
            self.fail(f"expected a string, found {c!r}")
        self.pos += 1
        out = []
        while True:
            if self.pos >= len(self.text):
                self.fail("unterminated quoted string")
            c = self.text[self.pos]
            self.pos += 1
            if c == '"':
                return "".join(out)
            if ord(c) < 0x20:
                self.fail(f"raw control character {ord(c):#04x} in a quoted string")
            if c != "\\":
                out.append(c)
                continue
            escape = self.text[self.pos:self.pos + 1]
            self.pos += 1
            if escape in ESCAPES:
                out.append(ESCAPES[escape])
            elif escape == "U" and all(h in "0123456789abcdefABCDEF" for h in self.text[self.pos:self.pos + 4]) \
                    and len(self.text[self.pos:self.pos + 4]) == 4:
                out.append(chr(int(self.text[self.pos:self.pos + 4], 16)))
                self.pos += 4
            else:
                self.fail(f"unknown escape \\{escape}")

    def document(self):
        top = self.dictionary()
        self.skip()
        if self.pos != len(self.text):
            self.fail("text after the end of the project")
        if not isinstance(top.get("objects"), dict):
            raise Malformed("no objects dictionary")
        for key, obj in top["objects"].items():
            if not isinstance(obj, dict) or not isinstance(obj.get("isa"), str):
                raise Malformed(f"object {key} has no isa")
        return top


def hexed(text):
    return "-" if text is None else text.encode("utf-8", "surrogatepass").hex() or "empty"


def summary(path):
    with open(path, "rb") as handle:
        text = handle.read().decode("utf-8")
    reader = Reader(text)
    objects = reader.document()["objects"]
    lines = sorted(f"object {o['isa']} {','.join(o)}" for o in objects.values())

    def walk(group, depth):
        for child_id in group.get("children", []):
            child = objects.get(child_id)
            if child is None:
                raise Malformed(f"group child {child_id} names no object")
            lines.append(f"entry {depth} {child['isa']} {hexed(child.get('name'))} {hexed(child.get('path'))}")
            if child["isa"] in GROUP_KINDS:
                walk(child, depth + 1)

    for obj in objects.values():
        if obj["isa"] == "PBXGroup" and obj.get("name") == "sdklibs":
            walk(obj, 0)
    lines += [f"target {hexed(o.get('name'))}" for o in objects.values() if o["isa"] == "PBXNativeTarget"]
    lines += [f"comment {hexed(c)}" for c in reader.comments]
    return lines


def main(argv):
    if len(argv) != 3 or argv[1] != "summary":
        print(__doc__, file=sys.stderr)
        return 2
    try:
        lines = summary(argv[2])
    except (Malformed, UnicodeDecodeError) as problem:
        print(f"{argv[2]}: {problem}", file=sys.stderr)
        return 1
    sys.stdout.write("".join(line + "\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
