"""The sky as PyEphem sees it, for the columns of the daily table.

PyEphem has its own planetary and lunar theories and needs no data files, so
it is an independent check of every number the program prints.  Everything
here is set up to mean what the program's columns mean:

* geometric horizon: pressure 0, so no refraction enters any altitude;
* rising and setting of the centre of the body on the horizon (the comet at
  altitude 0, the Sun at -12 and -18 degrees); the Moon at the program's
  +0.111 degrees of geocentric altitude (see moon_horizon);
* the site's zone clock with the program's own daylight-saving rule, so that
  both sides speak of the same clock;
* the comet from its osculating elements, astrometric place at the output
  equinox (the program has no light-time or aberration, and the difference
  that makes is part of the tolerance).
"""

import datetime
import math

import zoneinfo

from need_ephem import ephem

SITE_FILE = "NOCTAVIR.DAT"


class Site:
    """An observing site as the site file holds it: west and north positive."""

    def __init__(self, name, west_deg, north_deg, zone_number, dst, tz=None):
        self.name = name
        self.west_deg = west_deg
        self.north_deg = north_deg
        self.zone_number = zone_number
        self.dst = dst
        # A zone of the time zone database (AREA/CITY): the clock is that
        # zone's, given to the program on its command line.
        self.tz = tz

    def record(self):
        # The site file's own record form: five items, CR LF.
        return '%s,%s,%s,"%s",%s\r\n' % (
            _plain(self.west_deg), _plain(self.north_deg), _plain(self.zone_number), self.name, self.dst)

    def observer(self, horizon_deg=0.0):
        obs = ephem.Observer()
        obs.lon = str(-self.west_deg)   # PyEphem counts east positive
        obs.lat = str(self.north_deg)
        obs.elevation = 0
        obs.pressure = 0                # no refraction
        obs.horizon = str(horizon_deg)
        return obs


def _plain(x):
    return "%.7g" % x


# --- the zone clock -------------------------------------------------------

def _nth_sunday(year, month, n):
    first = datetime.date(year, month, 1)
    # Python: Monday 0 ... Sunday 6
    first_sunday = first + datetime.timedelta(days=(6 - first.weekday()) % 7)
    return first_sunday + datetime.timedelta(weeks=n - 1)


def week_sunday(date):
    """The Sunday that begins the date's week."""
    return date - datetime.timedelta(days=(date.weekday() + 1) % 7)


def _last_sunday(year, month):
    """The last Sunday of a month (1 to 11)."""
    first_of_next = datetime.date(year, month + 1, 1)
    return first_of_next - datetime.timedelta(days=(first_of_next.weekday() + 1) % 7 or 7)


def dst_in_force(site, date):
    """The program's daylight-saving rule, whole calendar days, by the Sunday
    that begins the date's week.  From 2007 on: from the second Sunday of
    March up to the Saturday before the first Sunday of November.  1967 to
    1986: from the last Sunday of April (1974 January 6, 1975 February 23) up
    to the Saturday before the last Sunday of October.  Otherwise: the day of
    the year of that Sunday greater than 90 and less than 298 (first Sunday of
    April to the Saturday before the last Sunday of October in a common
    year)."""
    if not site.dst:
        return False
    sunday = week_sunday(date)
    if date.year >= 2007:
        return _nth_sunday(date.year, 3, 2) <= sunday < _nth_sunday(date.year, 11, 1)
    if 1967 <= date.year <= 1986:
        start = {1974: datetime.date(1974, 1, 6), 1975: datetime.date(1975, 2, 23)}.get(
            date.year, _last_sunday(date.year, 4))
        return start <= sunday < _last_sunday(date.year, 10)
    day_of_year = (date - datetime.date(date.year, 1, 1)).days + 1
    weekday = (date.weekday() + 1) % 7       # 0 Sunday
    s = day_of_year - weekday
    return 90 < s < 298


def _named_clock_at_noon(site, date):
    """The named zone's offset from UT (hours) and abbreviation at 12:00 local
    time of the date: each date keeps that clock all day."""
    noon = datetime.datetime(date.year, date.month, date.day, 12, tzinfo=zoneinfo.ZoneInfo(site.tz))
    return noon.utcoffset().total_seconds() / 3600.0, noon.tzname(), bool(noon.dst())


def clock_offset_hours(site, date):
    """Zone clock minus UT, hours, on that date."""
    if site.tz:
        return _named_clock_at_noon(site, date)[0]
    return -(site.zone_number + 4) + (1 if dst_in_force(site, date) else 0)


def zone_label(site, date):
    if site.tz:
        _, name, dst = _named_clock_at_noon(site, date)
        if len(name) == 3 and name.isalpha():
            return name
        return "-DT" if dst else "-ST"
    dst = dst_in_force(site, date)
    z = site.zone_number
    if z < 0 or z > 6 or z != int(z):
        return "-DT" if dst else "-ST"
    table = "ASTESTCSTMSTPSTASTHSTADTEDTCDTMDTPDTADTHDT"
    index = int(z) + (7 if dst else 0)
    return table[3 * index:3 * index + 3]


def ut_of_clock(site, date, minutes_of_day):
    """The ephem.Date of a zone clock time on a date."""
    midnight = ephem.Date(date.strftime("%Y/%m/%d"))
    return ephem.Date(midnight + (minutes_of_day / 60.0 - clock_offset_hours(site, date)) / 24.0)


def clock_minutes(site, date, when):
    """Minutes of the zone clock of `date` at the instant `when`, counted from
    0h of that clock day (may fall outside 0..1440)."""
    midnight = ephem.Date(date.strftime("%Y/%m/%d"))
    return ((when - midnight) * 24.0 + clock_offset_hours(site, date)) * 60.0


# --- the comet --------------------------------------------------------------

class Elements:
    def __init__(self, path):
        with open(path, newline="") as f:
            lines = [l.strip() for l in f.read().replace("\r\n", "\n").split("\n") if l.strip()]
        self.name = lines[0]
        self.equinox = float(lines[1])
        self.year = int(float(lines[2]))
        self.month = int(float(lines[3]))
        self.day = float(lines[4])
        self.q = float(lines[5])
        self.e = float(lines[6])
        self.peri = float(lines[7])
        self.node = float(lines[8])
        self.incl = float(lines[9])

    def body(self):
        return comet_body(self, equinox_epoch(self.equinox))


def comet_body(c, equinox):
    """PyEphem's body of a comet with perihelion year, month, day, q, e and
    the angles peri, node, incl (degrees) referred to `equinox`."""
    t = ephem.Date("%d/%d/%.6f" % (c.year, c.month, c.day))
    if c.e < 1:
        b = ephem.EllipticalBody()
        b._inc, b._Om, b._om = c.incl, c.node, c.peri
        b._a = c.q / (1 - c.e)
        b._e = c.e
        b._M = 0
        b._epoch_M = t
    elif c.e == 1:
        b = ephem.ParabolicBody()
        b._epoch_p = t
        b._inc, b._om, b._Om = c.incl, c.peri, c.node
        b._q = c.q
    else:
        b = ephem.HyperbolicBody()
        b._epoch_p = t
        b._inc, b._om, b._Om = c.incl, c.peri, c.node
        b._e = c.e
        b._q = c.q
    b._epoch = equinox
    return b


def equinox_epoch(year):
    if year == 2000:
        return ephem.J2000
    if year == 1950:
        return ephem.B1950
    return ephem.Date("%d/1/1" % int(year))


def comet_place(body, date, output_equinox):
    """Right ascension (hours), declination (degrees), distances (AU) at 0h UT."""
    body.compute(ephem.Date(date.strftime("%Y/%m/%d")), epoch=equinox_epoch(output_equinox))
    return (math.degrees(body.a_ra) / 15.0, math.degrees(body.a_dec),
            body.earth_distance, body.sun_distance)


def alt_az(body, site, when):
    obs = site.observer()
    obs.date = when
    body.compute(obs)
    return math.degrees(body.alt), math.degrees(body.az), math.degrees(body.dec)


def events(body, site, start, end, horizon_deg=0.0, use_center=True, horizon_of=None):
    """Risings and settings of the body between two ephem.Dates."""
    rises, sets = [], []
    for kind, out in (("rise", rises), ("set", sets)):
        when = ephem.Date(start)
        while True:
            obs = site.observer(horizon_of(when) if horizon_of else horizon_deg)
            obs.date = when
            try:
                if kind == "rise":
                    t = obs.next_rising(body, use_center=use_center)
                else:
                    t = obs.next_setting(body, use_center=use_center)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                break
            if t > end:
                break
            out.append(ephem.Date(t))
            when = ephem.Date(t + 1.0 / 1440)
    return rises, sets


# --- the Moon -----------------------------------------------------------------

MOON_EVENT_ALTITUDE_DEG = math.degrees(math.asin(0.0019441))


def moon_horizon(when):
    """The program's Moon rises when its geocentric centre stands 0.111
    degrees high.  PyEphem's Moon is topocentric; the horizon that matches
    is lowered by the horizontal parallax (about 0.95 degrees)."""
    moon = ephem.Moon(ephem.Date(when))
    parallax = math.degrees(math.asin(ephem.earth_radius / (moon.earth_distance * ephem.meters_per_au)))
    return MOON_EVENT_ALTITUDE_DEG - parallax


def moon_percent(when):
    moon = ephem.Moon(ephem.Date(when))
    return 100.0 * moon.moon_phase


# --- the Sun ------------------------------------------------------------------

def twilight(site, date, depth_deg):
    """Morning and evening moments of the Sun's centre at -depth, around the
    zone's noon of the date; None where the Sun does not reach that depth."""
    obs = site.observer(-depth_deg)
    obs.date = ut_of_clock(site, date, 12 * 60)
    sun = ephem.Sun()
    try:
        morning = ephem.Date(obs.previous_rising(sun, use_center=True))
        evening = ephem.Date(obs.next_setting(sun, use_center=True))
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None, None
    return morning, evening


def sun_depth_margin(site, date, depth_deg):
    """How far, in degrees of solar altitude, the day is from the polar
    limit of a twilight: 0 where the Sun's lowest (or highest) point of the
    day just touches -depth."""
    sun = ephem.Sun(ephem.Date(date.strftime("%Y/%m/%d 12:00")))
    dec = math.degrees(sun.dec)
    lat = site.north_deg
    lowest = abs(lat) + math.copysign(1, lat) * dec - 90
    highest = 90 - abs(lat - dec)
    return min(abs(lowest + depth_deg), abs(highest + depth_deg))
