"""Reads the daily table of a report file back into values.

Every line of the table starts with three blanks; a day's first line and
second line have fixed columns (the item widths of the table layout), so the
fields are cut by position.  A field that does not hold what its column
must hold is reported, not guessed at.
"""

import re

FIRST_HEADER = "   DATE   DAY TZ   RA      DEC     C-EA  C-SN  CTRIS CTSET  MNRIS MNSET PHA"
SECOND_HEADER = "          DAWN  ALT  AZI   NA-D  ALT  AZI   NA-T  ALT  AZI   TWIL  ALT  AZI"
NO_EVENT = "--:--"
# The comet's rising or setting on a day the orbit gives no position.
NO_POSITION_CLOCK = "-----"

_FIRST = re.compile(r"^   (\d\d)(\d\d)(\d\d) (Sun|Mon|Tue|Wed|Thu|Fri|Sat) ")
_CLOCK = re.compile(r"^([ \d]\d):(\d\d)$")


class TableError(Exception):
    pass


def clock_minutes(text):
    """Minutes of the day of a clock text, None for "--:--"."""
    if text == NO_EVENT:
        return None
    m = _CLOCK.match(text)
    if not m:
        raise TableError("not a clock text: %r" % text)
    return int(m.group(1)) * 60 + int(m.group(2))


def _number(text, what):
    try:
        return float(text)
    except ValueError:
        raise TableError("%s is not a number: %r" % (what, text))


def _has_digit(text):
    return any(c.isdigit() for c in text)


class Day:
    pass


def parse_day(first, second):
    if len(first) != 75 or len(second) != 75:
        raise TableError("day lines of %d and %d characters, not 75:\n%s\n%s" % (len(first), len(second), first, second))
    a = first[3:]
    m = _FIRST.match(first)
    d = Day()
    d.first, d.second = first, second
    d.yy, d.mm, d.dd = int(m.group(1)), int(m.group(2)), int(m.group(3))
    d.weekday = a[7:10]
    d.zone = a[11:14]
    ra, dec, dist = a[15:22], a[22:30], a[30:42]
    d.has_position = _has_digit(ra)
    if d.has_position:
        if ra[2] != "h" or dec[4] != "d" or dec[7] != "m":
            raise TableError("RA or DEC out of its columns: %r %r" % (ra, dec))
        d.ra_hours = _number(ra[0:2], "RA hours") + _number(ra[3:7], "RA minutes") / 60.0
        degrees = dec[0:4]
        sign = -1.0 if "-" in degrees else 1.0
        d.dec_deg = sign * (abs(_number(degrees, "DEC degrees")) + _number(dec[5:7], "DEC minutes") / 60.0)
        d.earth_distance = _number(dist[0:6], "C-EA")
        d.sun_distance = _number(dist[6:12], "C-SN")
    elif _has_digit(dec) or _has_digit(dist):
        raise TableError("a day without a comet position still prints numbers: %r" % first)
    if a[42] != " " or a[48] != " " or a[54:56] != "  " or a[61] != " " or a[67] != " " or a[71] != "%":
        raise TableError("separators out of place: %r" % first)
    if d.has_position:
        d.comet_rise, d.comet_set = clock_minutes(a[43:48]), clock_minutes(a[49:54])
    elif a[43:48] != NO_POSITION_CLOCK or a[49:54] != NO_POSITION_CLOCK:
        raise TableError("comet rise and set on a day without a position: %r" % first)
    else:
        d.comet_rise = d.comet_set = None
    d.comet_rise_text, d.comet_set_text = a[43:48], a[49:54]
    d.moon_rise, d.moon_set = clock_minutes(a[56:61]), clock_minutes(a[62:67])
    d.phase = int(_number(a[68:71], "phase"))
    b = second[3:]
    d.error = b[0:6] == " ERROR"
    if not d.error and b[0:6] != "      ":
        raise TableError("second line does not start with six blanks or ERROR: %r" % second)
    d.twilights = []
    for k, name in enumerate(("dawn", "nautical dawn", "nautical twilight", "twilight")):
        s = 6 + 17 * k
        clock = clock_minutes(b[s:s + 5])
        if b[s + 5] != " " or b[s + 11] != " ":
            raise TableError("%s columns out of place: %r" % (name, second))
        alt_text, az_text = b[s + 6:s + 11], b[s + 12:s + 15]
        alt = _number(alt_text, name + " altitude") if _has_digit(alt_text) else None
        az = _number(az_text, name + " azimuth") if _has_digit(az_text) else None
        d.twilights.append((clock, alt, az, alt_text, az_text))
    return d


def read_table(text):
    """The days of the report, in order."""
    lines = text.split("\r\n")
    if FIRST_HEADER not in lines:
        return None
    days = []
    i = lines.index(FIRST_HEADER)
    if lines[i + 1] != SECOND_HEADER:
        raise TableError("second header line: %r" % lines[i + 1])
    i += 2
    while i < len(lines):
        if _FIRST.match(lines[i]):
            if i + 1 >= len(lines):
                raise TableError("a day's first line without its second line")
            days.append(parse_day(lines[i], lines[i + 1]))
            i += 2
        else:
            if lines[i].strip() not in ("", "\f") and lines[i] not in (FIRST_HEADER, SECOND_HEADER):
                raise TableError("unexpected line in the table: %r" % lines[i])
            i += 1
    return days
