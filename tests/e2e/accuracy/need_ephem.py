"""PyEphem, the independent reference of the accuracy checks, or one line
saying how to get it: without it these checks fail rather than pass unseen."""

import sys

try:
    import ephem  # noqa: F401
except ImportError:
    sys.exit("PyEphem is missing: install Debian's python3-ephem (sudo apt-get install python3-ephem)"
             " and run the checks with /usr/bin/python3")
