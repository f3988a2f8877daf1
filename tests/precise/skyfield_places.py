#!/usr/bin/env python3
"""Topocentric places from Skyfield with JPL's DE405, the reference for the
precise method's comet, Sun and Moon.

Reads one case a line on standard input:
    BODY TT_JD UT_JD LATITUDE LONGITUDE_EAST ELEVATION_M [TP_TT_JD Q E INCL NODE PERI]
(BODY is sun, moon or comet; the comet's two-body elements, ecliptic and
equinox J2000.0, follow) and writes for each:
    RA_DEG DEC_DEG DISTANCE_AU ALTITUDE_DEG AZIMUTH_DEG
the topocentric astrometric place (ICRS) and the topocentric apparent
altitude and azimuth without refraction.  The instant is taken at the same
TT, and the Earth is turned by the same delta T (TT - UT) as the line gives,
so that only the astrometry is compared.  The ephemeris folder is the first
argument.

A line "precess EPOCH_TT_JD RA_DEG DEC_DEG" gives instead the J2000.0
direction referred to the mean equator and equinox of the epoch by
Skyfield's IAU 2006 precession."""

import math
import sys
from types import SimpleNamespace

from skyfield.api import Loader, wgs84
from skyfield.data import mpc

# The Sun's mass as the Gaussian constant gives it (k^2 AU^3/day^2), in km^3/s^2.
AU_KM = 149597870.700
GAUSS_K = 0.01720209895
GM_SUN_GAUSS = GAUSS_K ** 2 * AU_KM ** 3 / 86400.0 ** 2


class Row(SimpleNamespace):
    def __getitem__(self, key):
        return getattr(self, key)


def main():
    load = Loader(sys.argv[1], verbose=False)
    eph = load('de405-1990-2040.bsp')
    scales = {}
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        body = words[0]
        if body == 'precess':
            from skyfield.precessionlib import compute_precession
            epoch, ra, dec = map(float, words[1:4])
            ra, dec = math.radians(ra), math.radians(dec)
            v = [math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]
            p = compute_precession(epoch)
            w = [sum(p[i][j] * v[j] for j in range(3)) for i in range(3)]
            print(f"{math.degrees(math.atan2(w[1], w[0])) % 360.0:.12f} "
                  f"{math.degrees(math.atan2(w[2], math.hypot(w[0], w[1]))):.12f}")
            continue
        tt, ut, lat, lon, elevation = map(float, words[1:6])
        delta_t = round((tt - ut) * 86400.0, 6)
        if delta_t not in scales:
            scales[delta_t] = load.timescale(delta_t=delta_t)
        ts = scales[delta_t]
        t = ts.tt_jd(tt)
        if body == 'comet':
            tp, q, e, incl, node, peri = map(float, words[6:12])
            y, mo, d, h, mi, s = ts.tt_jd(tp).tt_calendar()
            row = Row(designation='comet', perihelion_year=y, perihelion_month=mo,
                      perihelion_day=d + (h + (mi + s / 60.0) / 60.0) / 24.0,
                      perihelion_distance_au=q, eccentricity=e, inclination_degrees=incl,
                      longitude_of_ascending_node_degrees=node, argument_of_perihelion_degrees=peri)
            target = eph['sun'] + mpc.comet_orbit(row, ts, GM_SUN_GAUSS)
        else:
            target = eph[body]
        site = eph['earth'] + wgs84.latlon(lat, lon, elevation_m=elevation)
        astrometric = site.at(t).observe(target)
        ra, dec, distance = astrometric.radec()
        alt, az, _ = astrometric.apparent().altaz()
        print(f"{ra._degrees:.12f} {dec.degrees:.12f} {distance.au:.15f} {alt.degrees:.12f} {az.degrees:.12f}")


if __name__ == '__main__':
    main()
