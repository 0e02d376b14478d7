#!/usr/bin/env python3
"""Independent reference for the app property list update of both editions.

Reads property lists with the standard library's plistlib and writes the XML form by hand, laid
out as sdkwire lays it out. Used by the C++ tests to compare byte for byte.

  plist_reference.py make-cases FOLDER COUNT SEED [INPUT...]
      Writes COUNT random property lists (XML and binary), then a copy of each INPUT, as
      FOLDER/case_NNN.plist and, for each edition and for a first and a second run, the expected
      file FOLDER/case_NNN.EDITION.RUN.xml, or FOLDER/case_NNN.EDITION.error when the run must
      stop and leave the file unchanged.
  plist_reference.py update EDITION INPUT OUTPUT
      One run of one edition (china or oversea) on INPUT, written to OUTPUT.

The Oversea edition takes its five credential settings from the environment.
"""
import base64
import datetime
import decimal
import math
import os
import plistlib
import random
import sys

PRIVACY = [
    ("NSUserTrackingUsageDescription",
     "为了游戏能更好地访问与跟踪您的数据或设备以便提供更好的个性化服务，请允许追踪您的广告标识权限"),
    ("NSPhotoLibraryUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?"),
    ("NSPhotoLibraryAddUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?"),
    ("NSCameraUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相机?"),
    ("NSMicrophoneUsageDescription", "App内的语音交流功能需要使用到麦克风。您是否允许此App使用您的麦克风?"),
    ("NSAppleMusicUsageDescription", "App内的介绍内容需要播放器功能。您是否允许此App播放视频?"),
    ("NSLocationAlwaysUsageDescription", "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"),
    ("NSLocationAlwaysAndWhenInUseUsageDescription", "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"),
    ("NSLocationWhenInUseUsageDescription", "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"),
]

UNIVERSAL_LINK = "https://lumendrift.page.link/"
NAVER_CLIENT_ID = "Lq7_ZpN3vRk2WtY8hXc5"


class Refused(Exception):
    pass


def oversea_table():
    env = os.environ
    return [
        *PRIVACY,
        ("NationalAreaID", "0"),
        ("LineSDKConfig", {"ChannelID": "3091847726", "UniversalLink": UNIVERSAL_LINK}),
        ("Queried URL Schemes", ["navercafe", "naversearchthirdlogin", "naversearchapp", "fbshareextension",
                                 "fbapi", "fb-messenger-share-api", "fbauth2"]),
        ("BrennockSuperTwitterConsumerSecret", env["SDKWIRE_TWITTER_CONSUMER_SECRET"]),
        ("BrennockSuperTwitterConsumerKey", env["SDKWIRE_TWITTER_CONSUMER_KEY"]),
        ("BrennockSuperProjectLog", "1"),
        ("BrennockSuperNaverSDKConfig", {
            "Board_ID": "",
            "CLIENT_ID": NAVER_CLIENT_ID,
            "CLIENT_SECRET": env["SDKWIRE_NAVER_CLIENT_SECRET"],
            "Feed_ID": "",
            "LOUNGE_ID": "naver_game_4developer",
            "ServiceAppName": "BrennockSuperSDKDemo",
            "ServiceAppUrlScheme": "tovrelsdkdemo",
        }),
        ("BrennockSuperIsShowAgreement", True),
        ("BrennockGDPR", False),
        ("BrennockSuperAllowTwitterLogin", True),
        ("BrennockSDK", False),
        ("GADApplicationIdentifier", "ca-app-pub-6072813355190468~7296330841"),
        ("FirebaseAppDelegateProxyEnabled", False),
        ("FacebookDisplayName", "Lumen Drift"),
        ("FacebookClientToken", env["SDKWIRE_FACEBOOK_CLIENT_TOKEN"]),
        ("FacebookAutoLogAppEventsEnabled", False),
        ("FacebookAppID", "7105839928153402"),
        ("EvtSnake", False),
        ("AppsflyerAppKey", env["SDKWIRE_APPSFLYER_APP_KEY"]),
        ("BrennockCoreGameAge", "15"),
        ("AppsflyerAppID", "8204716390"),
    ]


def written_by_a_run(entry):
    """A URL type as a run appends it: the role Editor and one scheme fb<digits>."""
    if not isinstance(entry, dict) or entry.get("CFBundleTypeRole") != "Editor":
        return False
    schemes = entry.get("CFBundleURLSchemes")
    return (isinstance(schemes, list) and len(schemes) == 1 and isinstance(schemes[0], str)
            and len(schemes[0]) > 2 and schemes[0].startswith("fb") and schemes[0][2:].isdigit()
            and schemes[0][2:].isascii())


class NoRepeatedKeys(dict):
    """A dictionary that refuses a key given twice, as the app's Info.plist must not hold one."""

    def __setitem__(self, key, value):
        if key in self:
            raise Refused("the key %r twice in one dictionary" % (key,))
        super().__setitem__(key, value)


def update(edition, data):
    try:
        root = plistlib.loads(data, dict_type=NoRepeatedKeys)
    except Refused:
        raise
    except Exception as problem:  # plistlib raises several kinds for input it cannot read
        raise Refused("not a property list: %s" % problem)
    if not isinstance(root, dict):
        raise Refused("root is not a dictionary")
    root = dict(root)  # the update sets keys anew
    if edition == "oversea":
        # The game's versions stay; a whole number becomes its text, and the table's go only where
        # there are none.
        for key, value in (("CFBundleShortVersionString", "1.0.1"), ("CFBundleVersion", "1.0.2")):
            held = root.get(key)
            if isinstance(held, str):
                continue
            root[key] = str(held) if type(held) is int else value
    for key, value in (PRIVACY if edition == "china" else oversea_table()):
        root[key] = value
    if edition == "oversea":
        url_types = root.setdefault("CFBundleURLTypes", [])
        if not isinstance(url_types, list):
            raise Refused("CFBundleURLTypes is not an array")
        url_types[:] = [entry for entry in url_types if not written_by_a_run(entry)]
        url_types.append({"CFBundleTypeRole": "Editor", "CFBundleURLSchemes": ["fb7105839928153402"]})
    return write_xml(root)


# --- the XML form, written by hand -------------------------------------------------------------

def lf(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


def escaped(text):
    return lf(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def real_text(x):
    """The shortest text that reads back as x, fixed or scientific like C's printf, fixed on a tie."""
    if math.isnan(x):
        return "nan"
    if math.isinf(x):
        return "inf" if x > 0 else "-inf"
    sign = "-" if math.copysign(1.0, x) < 0 else ""
    if x == 0:
        return sign + "0"
    digits_tuple = decimal.Decimal(repr(abs(x))).as_tuple()
    digits = "".join(map(str, digits_tuple.digits))
    exponent = digits_tuple.exponent
    stripped = digits.rstrip("0")
    exponent += len(digits) - len(stripped)
    digits = stripped.lstrip("0")
    # value = digits * 10**exponent; the scientific exponent puts one digit before the point.
    scientific_exponent = exponent + len(digits) - 1
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    scientific = mantissa + "e" + ("-" if scientific_exponent < 0 else "+") + "%02d" % abs(scientific_exponent)
    if exponent >= 0:
        # Of the texts of equal length the one nearest the value wins: a whole number is exact.
        fixed = str(int(abs(x)))
    elif -exponent < len(digits):
        fixed = digits[:exponent] + "." + digits[exponent:]
    else:
        fixed = "0." + "0" * (-exponent - len(digits)) + digits
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


def write_xml(root):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
    ]

    def emit(depth, text):
        lines.append("\t" * depth + text)

    def value(item, depth):
        if isinstance(item, bool):
            emit(depth, "<true/>" if item else "<false/>")
        elif isinstance(item, int):
            emit(depth, "<integer>%d</integer>" % item)
        elif isinstance(item, float):
            emit(depth, "<real>%s</real>" % real_text(item))
        elif isinstance(item, str):
            if any(ord(c) < 0x20 and c not in "\t\n\r" for c in item):
                raise Refused("control character")
            emit(depth, "<string>%s</string>" % escaped(item))
        elif isinstance(item, datetime.datetime):
            emit(depth, "<date>%04d-%02d-%02dT%02d:%02d:%02dZ</date>" % (
                item.year, item.month, item.day, item.hour, item.minute, item.second))
        elif isinstance(item, (bytes, bytearray)):
            if not item:
                emit(depth, "<data></data>")
                return
            encoded = base64.b64encode(bytes(item)).decode("ascii")
            emit(depth, "<data>")
            for start in range(0, len(encoded), 76):
                emit(depth, encoded[start:start + 76])
            emit(depth, "</data>")
        elif isinstance(item, plistlib.UID):
            value({"CF$UID": item.data}, depth)
        elif isinstance(item, list):
            if not item:
                emit(depth, "<array/>")
                return
            emit(depth, "<array>")
            for element in item:
                value(element, depth + 1)
            emit(depth, "</array>")
        elif isinstance(item, dict):
            if not item:
                emit(depth, "<dict/>")
                return
            emit(depth, "<dict>")
            entries = sorted(((lf(k), v) for k, v in item.items()), key=lambda entry: entry[0])
            for index in range(1, len(entries)):
                if entries[index][0] == entries[index - 1][0]:
                    raise Refused("keys equal after line ends")
            for key, element in entries:
                emit(depth + 1, "<key>%s</key>" % escaped(key))
                value(element, depth + 1)
            emit(depth, "</dict>")
        else:
            raise TypeError(type(item))

    value(root, 0)
    lines.append("</plist>")
    return ("\n".join(lines) + "\n").encode("utf-8")


# --- random property lists -----------------------------------------------------------------------

TEXT_PIECES = ["a", "Z", "key", " ", "&", "<", ">", "\"", "'", "]]>", "é", "中文", "、", "。", "？", "😀", "\t",
               "\n", "\r\n", "\r", "0", "-", "_", "~", "$(VAR)", "CFBundle"]
TABLE_KEYS = [key for key, _ in PRIVACY] + [
    "CFBundleShortVersionString", "CFBundleVersion", "NationalAreaID", "LineSDKConfig", "Queried URL Schemes",
    "BrennockSuperNaverSDKConfig", "BrennockSuperIsShowAgreement", "FacebookAppID", "AppsflyerAppKey"]
BASE_DATE = datetime.datetime(2001, 1, 1)


def random_text(rng, allow_line_ends=True):
    pieces = TEXT_PIECES if allow_line_ends else [p for p in TEXT_PIECES if "\r" not in p and "\n" not in p]
    return "".join(rng.choice(pieces) for _ in range(rng.randrange(0, 6)))


def random_real(rng):
    return rng.choice([
        0.0, -0.0, 1.0, 0.1, -2.5, 1e20, 1e16, 123456789012345680000.0, 1.5e-7, 5e-324, 1.7976931348623157e308,
        float("inf"), float("-inf"), float("nan"), 100.0, 0.001, 1e-5, 12345.678,
        rng.uniform(-1e6, 1e6), rng.uniform(-1, 1), math.ldexp(rng.random(), rng.randrange(-80, 80)),
    ])


def random_integer(rng):
    return rng.choice([0, 1, -1, 42, -42, 2 ** 63 - 1, -2 ** 63, 2 ** 63, 2 ** 64 - 1, 2 ** 32, -2 ** 31,
                       rng.randrange(-2 ** 63, 2 ** 64)])


def random_date(rng, binary):
    seconds = rng.randrange(-1_500_000_000, 1_800_000_000)
    if binary and rng.random() < 0.5 and not -2 < seconds < 1:
        seconds += rng.choice([0.25, 0.5, 0.75])
    return BASE_DATE + datetime.timedelta(seconds=seconds)


def random_value(rng, depth, binary):
    kinds = ["string", "bool", "int", "real", "date", "data"]
    if depth < 4:
        kinds += ["array", "dict"] * 2
    if binary:
        kinds.append("uid")
    kind = rng.choice(kinds)
    if kind == "string":
        return random_text(rng)
    if kind == "bool":
        return rng.random() < 0.5
    if kind == "int":
        return random_integer(rng)
    if kind == "real":
        return random_real(rng)
    if kind == "date":
        return random_date(rng, binary)
    if kind == "data":
        return bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 2, 3, 57, 58, 200])))
    if kind == "uid":
        return plistlib.UID(rng.randrange(0, 2 ** 32))
    if kind == "array":
        return [random_value(rng, depth + 1, binary) for _ in range(rng.randrange(0, 4))]
    return random_dict(rng, depth + 1, binary)


def random_dict(rng, depth, binary):
    result = {}
    for _ in range(rng.randrange(0, 5)):
        result[random_text(rng, allow_line_ends=False)] = random_value(rng, depth, binary)
    return result


def random_root(rng, binary):
    root = random_dict(rng, 0, binary)
    for key in rng.sample(TABLE_KEYS, rng.randrange(0, 5)):
        root[key] = random_value(rng, 2, binary)
    if rng.random() < 0.3:
        root["LineSDKConfig"] = {"ChannelID": 1, "Extra": "kept?", "UniversalLink": "https://old/"}
    choice = rng.random()
    if choice < 0.4:
        root["CFBundleURLTypes"] = [{"CFBundleURLSchemes": [random_text(rng)]} for _ in range(rng.randrange(0, 3))]
    elif choice < 0.45:
        root["CFBundleURLTypes"] = random_text(rng)
    # Insertion order is the order of the input file: shuffle it.
    items = list(root.items())
    rng.shuffle(items)
    if rng.random() < 0.03:
        return [dict(items)]
    return dict(items)


def make_cases(folder, count, seed, extra_inputs):
    rng = random.Random(seed)
    inputs = []
    for index in range(count):
        binary = index % 2 == 1
        root = random_root(rng, binary)
        inputs.append(plistlib.dumps(root, fmt=plistlib.FMT_BINARY if binary else plistlib.FMT_XML, sort_keys=False))
    for path in extra_inputs:
        with open(path, "rb") as source:
            inputs.append(source.read())
    for index, data in enumerate(inputs):
        name = os.path.join(folder, "case_%03d" % index)
        with open(name + ".plist", "wb") as out:
            out.write(data)
        for edition in ("china", "oversea"):
            current = data
            for run in (1, 2):
                try:
                    current = update(edition, current)
                except Refused:
                    with open("%s.%s.error" % (name, edition), "wb"):
                        pass
                    break
                with open("%s.%s.%d.xml" % (name, edition, run), "wb") as out:
                    out.write(current)


def main(arguments):
    if len(arguments) >= 4 and arguments[0] == "make-cases":
        make_cases(arguments[1], int(arguments[2]), int(arguments[3]), arguments[4:])
        return 0
    if len(arguments) == 4 and arguments[0] == "update":
        with open(arguments[2], "rb") as source:
            data = source.read()
        result = update(arguments[1], data)
        with open(arguments[3], "wb") as out:
            out.write(result)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
