// The survey's list as a table to read, as CSV and as JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "civil/zone_clock.hpp"
#include "site/observer_site.hpp"
#include "survey/catalogue_survey.hpp"

namespace cli {

// The site as the list names it, and its clock (empty: not known).
struct TonightSite {
    survey::SurveySite place;
    std::string name;
    std::optional<civil::ZoneClock> clock;
    site::ObserverSite observer;  // the site as given, for its clock in JSON
};


// A moment on the site's clock as it reads at that instant, the night the
// clocks change too.
struct LocalMoment {
    survey::CivilDate date;
    int hour = 0, minute = 0, second = 0;
    double hoursAheadOfUt = 0;
};
std::optional<LocalMoment> localMomentOf(double jd, const TonightSite& site);

std::string isoDate(survey::CivilDate date);

struct TonightListing {
    const survey::SurveyRequest& request;
    const TonightSite& site;
    const std::vector<survey::CometSurvey>& comets;
    std::optional<survey::NightDark> firstWindow;  // the first night's; empty when it has none
    int nightsWithoutDark = 0;                      // nights whose Sun stays above the limit
};

// The one line that says which comets had no position on which nights of
// a run of `nights` and are left out of them (up to five named).
std::string unplacedLine(const std::vector<survey::UnplacedComet>& unplaced, int nights);

std::string tonightText(const TonightListing& listing);
std::string tonightCsv(const TonightListing& listing);
std::string tonightJson(const TonightListing& listing);

}  // namespace cli
