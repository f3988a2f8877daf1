"""Which comets of a catalogue can be seen on a night, computed with PyEphem
alone: its own reading of the Minor Planet Center's columns, its Sun for the
dark window, its comets, sidereal time, Moon and constellations.

The criteria are the program's: a night begins at the site's mean noon of
its date and ends at the next; the dark window is its part with the Sun's
centre below the chosen altitude (geometric horizon, no refraction); a comet
is seen when its greatest altitude in that window exceeds the minimum, and
listed when also brighter than the limit (or when no limit is given, its
magnitude unknown).  The best moment is the comet's upper transit when it
falls in the window, otherwise the higher end of the window.  Magnitude,
elongation, constellation and the Moon are taken at that moment; the Moon's
distance is geocentric, as the classic method's Moon is.

With `refracted=True` the comet is seen as the precise method sees it: its
topocentric apparent altitude with the refraction of 10 C and 1010 hPa, and
the Moon's distance from it topocentric.
"""

import datetime
import math

from need_ephem import ephem  # noqa: E402
from reference import comet_body

# Before the full search a night is given up when, at the middle of the
# window, the comet could not reach the minimum altitude or the limit even
# after moving this much (the program's own short cut, so both sides do the
# same work; it changes no listed value).
DECLINATION_MARGIN_DEG = 5.0
MAGNITUDE_MARGIN = 1.0


class CatalogueComet:
    """One line of the Minor Planet Center's comet file, by its columns."""

    def __init__(self, line):
        def field(a, b):
            return line[a - 1:b].strip()
        number, kind, provisional = field(1, 4), field(5, 5), field(6, 12)
        self.name = field(103, 158)
        self.designation = self.name.split(" (")[0].split("/")[0] + "/" if number else None
        self.year, self.month = int(field(15, 18)), int(field(20, 21))
        self.day = float(field(23, 29))
        self.q, self.e = float(field(31, 39)), float(field(42, 49))
        self.peri, self.node, self.incl = float(field(52, 59)), float(field(62, 69)), float(field(72, 79))
        h, k = field(92, 95), field(97, 100)
        self.h = float(h) if h else None
        self.k = float(k) if k else None
        self.key = number + kind + provisional

    def body(self):
        b = comet_body(self, ephem.J2000)
        if self.h is not None and self.k is not None:
            b._g, b._k = self.h, self.k
        return b


def read_catalogue(path):
    """The comets of the file, the last line of each designation kept."""
    comets = {}
    order = []
    with open(path, newline="") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip():
                continue
            try:
                comet = CatalogueComet(line)
            except ValueError:
                continue
            if comet.key not in comets:
                order.append(comet.key)
            comets[comet.key] = comet
    return [comets[k] for k in order]


def observer(lat_deg, east_lon_deg, horizon_deg=0.0, refracted=False):
    obs = ephem.Observer()
    obs.lat, obs.lon = str(lat_deg), str(east_lon_deg)
    obs.elevation = 0
    obs.pressure = 1010 if refracted else 0
    obs.temp = 10
    obs.horizon = str(horizon_deg)
    return obs


def dark_window(lat_deg, east_lon_deg, date, sun_alt_deg):
    """(start, end) as ephem.Dates, or None when the Sun stays up."""
    noon = ephem.Date(date.strftime("%Y/%m/%d")) + 0.5 - east_lon_deg / 360.0
    obs = observer(lat_deg, east_lon_deg, sun_alt_deg)
    obs.date = noon
    sun = ephem.Sun()
    try:
        start = obs.next_setting(sun, use_center=True)
    except ephem.AlwaysUpError:
        return None
    except ephem.NeverUpError:
        start = noon
    if start > noon + 1:
        start = noon  # set before noon and stays down: dark from the start
    obs.date = start
    try:
        end = obs.next_rising(sun, use_center=True)
    except ephem.AlwaysUpError:
        return None
    except ephem.NeverUpError:
        end = noon + 1
    end = min(end, noon + 1)
    if end <= start:
        return None
    return ephem.Date(start), ephem.Date(end)


def sun_depth_margin(lat_deg, east_lon_deg, date, sun_alt_deg):
    """Degrees between the chosen altitude and the Sun's lowest point of the
    night: where small, the window's ends are ill-conditioned."""
    noon = ephem.Date(date.strftime("%Y/%m/%d")) + 0.5 - east_lon_deg / 360.0
    dec = math.degrees(ephem.Sun(noon + 0.5).dec)
    lowest = -(90 - abs(lat_deg + dec))
    return abs(lowest - sun_alt_deg)


def _alt_at(body, obs, when):
    obs.date = when
    body.compute(obs)
    return body.alt


def night(comet, body, lat_deg, east_lon_deg, date, window, min_alt_deg, limit_mag, refracted=False):
    """The comet's best moment of the night as a dict, or None."""
    start, end = window
    obs = observer(lat_deg, east_lon_deg, refracted=refracted)
    obs.date = ephem.Date((start + end) / 2)
    body.compute(obs)
    if limit_mag is not None:
        if comet.h is None or comet.k is None:
            return None
        if body.mag > limit_mag + MAGNITUDE_MARGIN:
            return None
    if 90 - abs(lat_deg - math.degrees(body.dec)) < min_alt_deg - DECLINATION_MARGIN_DEG:
        return None
    candidates = []
    when = start
    while True:
        obs.date = when
        try:
            transit = obs.next_transit(body)
        except (ephem.AlwaysUpError, ephem.NeverUpError, ephem.CircumpolarError):
            break
        if transit > end:
            break
        candidates.append(ephem.Date(transit))
        when = ephem.Date(transit + 0.5)
    if not candidates:
        candidates = [start, end]
    best = max(candidates, key=lambda t: _alt_at(body, obs, t))
    obs.date = best
    body.compute(obs)
    alt = math.degrees(body.alt)
    if not alt > min_alt_deg:
        return None
    mag = body.mag if comet.h is not None and comet.k is not None else None
    if limit_mag is not None and not (mag is not None and mag < limit_mag):
        return None
    az = math.degrees(body.az)
    elongation = abs(math.degrees(body.elong))
    constellation = ephem.constellation(body)[0].replace("Se1", "Ser").replace("Se2", "Ser")
    if refracted:
        moon = ephem.Moon(obs)
        moon_distance = math.degrees(ephem.separation(moon, body))
    geocentric = body.copy() if hasattr(body, "copy") else body
    geocentric.compute(best)
    if not refracted:
        moon = ephem.Moon(best)
        moon_distance = math.degrees(ephem.separation(moon, geocentric))
    return {
        "night": date, "best": best, "alt": alt, "az": az, "mag": mag, "elongation": elongation,
        "constellation": constellation, "moon_percent": 100.0 * moon.moon_phase,
        "moon_distance": moon_distance,
        "ra_deg": math.degrees(geocentric.a_ra), "dec_deg": math.degrees(geocentric.a_dec),
    }


def survey(comets, lat_deg, east_lon_deg, first, nights, min_alt_deg=10.0, sun_alt_deg=-12.0, limit_mag=None,
           refracted=False):
    """{key: {"first", "last", "seen", "best", "nights": {date: night}}} of the comets seen on some night."""
    windows = []
    for n in range(nights):
        date = first + datetime.timedelta(days=n)
        windows.append((date, dark_window(lat_deg, east_lon_deg, date, sun_alt_deg)))
    found = {}
    for comet in comets:
        body = comet.body()
        for date, window in windows:
            if window is None:
                continue
            seen = night(comet, body, lat_deg, east_lon_deg, date, window, min_alt_deg, limit_mag, refracted)
            if seen is None:
                continue
            entry = found.setdefault(comet.key, {"comet": comet, "first": date, "seen": 0, "best": seen, "nights": {}})
            entry["last"] = date
            entry["seen"] += 1
            entry["nights"][date] = seen
            b = entry["best"]
            if seen["mag"] is not None and b["mag"] is not None:
                brighter = seen["mag"] < b["mag"]
            else:
                brighter = seen["alt"] > b["alt"]
            if brighter:
                entry["best"] = seen
    return found


def sampled_survey(comets, lat_deg, east_lon_deg, first, nights, min_alt_deg=10.0, sun_alt_deg=-12.0,
                   step_minutes=10.0):
    """The survey as a PyEphem user writes it: each comet's refracted
    altitude sampled every `step_minutes` across each night's dark window
    (and at its end), the highest sample its best.  {key: nights seen} of the
    comets seen on some night.  The same short cut as night()."""
    step = step_minutes / 1440.0
    windows = [dark_window(lat_deg, east_lon_deg, first + datetime.timedelta(days=n), sun_alt_deg)
               for n in range(nights)]
    obs = observer(lat_deg, east_lon_deg, refracted=True)
    seen = {}
    for comet in comets:
        body = comet.body()
        for window in windows:
            if window is None:
                continue
            start, end = window
            obs.date = ephem.Date((start + end) / 2)
            body.compute(obs)
            if 90 - abs(lat_deg - math.degrees(body.dec)) < min_alt_deg - DECLINATION_MARGIN_DEG:
                continue
            highest, when = None, start
            while True:
                obs.date = when
                body.compute(obs)
                if highest is None or body.alt > highest:
                    highest = body.alt
                if when >= end:
                    break
                when = min(when + step, end)
            if math.degrees(highest) > min_alt_deg:
                seen[comet.key] = seen.get(comet.key, 0) + 1
    return seen
