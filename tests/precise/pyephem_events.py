#!/usr/bin/env python3
"""Risings and settings from PyEphem, the reference for the precise method's
events, set to the same conventions: no refraction model (pressure 0) and
the horizon at -34' for the comet's centre and the Moon's upper limb; the
Sun's centre at -12 and -18 degrees.

Reads one case a line on standard input:
    KIND LATITUDE LONGITUDE_EAST ELEVATION_M FROM_UT_JD TO_UT_JD [TP_TT_JD Q E INCL NODE PERI]
(KIND: comet, moon, sun12 or sun18; the comet's elements, ecliptic and
equinox J2000.0, the perihelion a TT Julian day) and writes for each the Julian
days (UT) of every crossing between the two instants, in time order, a
rising positive and a setting negative; an empty line when there is none.
A line "heights KIND LATITUDE LONGITUDE_EAST ELEVATION_M JD JD [elements]"
gives instead PyEphem's height above the event's horizon at the two
instants, degrees."""

import math
import os
import signal
import sys

import ephem

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "accuracy"))
from reference import comet_body  # noqa: E402

DUBLIN_JD = 2415020.0
# PyEphem steps past each event it finds by this much before asking again,
# and on "never up" or "always up" waits this long before asking anew.
STEP_PAST_EVENT = 1.0 / 86400.0
RETRY_AFTER_NO_EVENT = 1.0 / 24.0
# PyEphem's own search can run without end for some starting moments (the
# Moon at 69.65 N from 2026-09-28 14:45 UT is one): such a question is given
# up after this many seconds and asked again an hour later, like "never up".
PYEPHEM_PATIENCE_SECONDS = 2.0


class PyEphemStuck(Exception):
    pass


def _give_up(signum, frame):
    raise PyEphemStuck()


class Elements:
    def __init__(self, words):
        tp, self.q, self.e, self.incl, self.node, self.peri = map(float, words)
        self.year, self.month, day, hours, minutes, seconds = ephem.Date(tp - DUBLIN_JD).tuple()
        self.day = day + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0


def crossings(body, observer, start, end, use_center):
    signed = []
    for rising in (True, False):
        found = []
        when = start
        while when < end:
            observer.date = when
            signal.setitimer(signal.ITIMER_REAL, PYEPHEM_PATIENCE_SECONDS)
            try:
                t = observer.next_rising(body, use_center=use_center) if rising else \
                    observer.next_setting(body, use_center=use_center)
            except (ephem.AlwaysUpError, ephem.NeverUpError, PyEphemStuck):
                when += RETRY_AFTER_NO_EVENT
                continue
            finally:
                signal.setitimer(signal.ITIMER_REAL, 0)
            if t >= end:
                break
            if not any(abs(t - f) < 1e-5 for f in found):
                found.append(t)
                signed.append((t + DUBLIN_JD) if rising else -(t + DUBLIN_JD))
            # Near a grazing pass PyEphem may answer with a moment before the
            # one asked from: always move on.
            when = max(t, when) + STEP_PAST_EVENT
    return sorted(signed, key=abs)


def body_and_observer(words):
    """The body and the observer of a line's KIND LATITUDE LONGITUDE ELEVATION ... [elements],
    with the event's horizon set, and whether the event takes the body's centre."""
    kind = words[0]
    lat, lon, elevation = map(float, words[1:4])
    observer = ephem.Observer()
    observer.lat = str(lat)
    observer.lon = str(lon)
    observer.elevation = elevation
    observer.pressure = 0
    use_center = True
    if kind == "comet":
        body = comet_body(Elements(words[6:12]), ephem.J2000)
        observer.horizon = "-0:34"
    elif kind == "moon":
        body = ephem.Moon()
        observer.horizon = "-0:34"
        use_center = False
    else:
        body = ephem.Sun()
        observer.horizon = "-12" if kind == "sun12" else "-18"
    return body, observer, use_center


def height(body, observer, use_center, jd):
    """Degrees above the event's horizon (of the centre, or of the upper limb)."""
    observer.date = jd - DUBLIN_JD
    body.compute(observer)
    limb = 0.0 if use_center else body.radius
    return math.degrees(body.alt + limb - observer.horizon)


def main():
    signal.signal(signal.SIGALRM, _give_up)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "heights":
            # heights KIND LATITUDE LONGITUDE ELEVATION JD JD [elements]: the
            # height above the event's horizon at each of the two instants.
            body, observer, use_center = body_and_observer(words[1:])
            print(" ".join("%.8f" % height(body, observer, use_center, float(jd)) for jd in words[5:7]))
            continue
        start, end = map(float, words[4:6])
        body, observer, use_center = body_and_observer(words)
        events = crossings(body, observer, start - DUBLIN_JD, end - DUBLIN_JD, use_center)
        print(" ".join("%.8f" % e for e in events))


if __name__ == "__main__":
    main()
