// The survey's list as a table to read, as CSV and as JSON.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "survey/catalogue_survey.hpp"

namespace cli {

// The site as the list names it, and its clock: the offset from UT in hours
// (local = UT + offset) in force on a date.
struct TonightSite {
    survey::SurveySite place;
    std::string name;
    std::function<std::optional<double>(survey::CivilDate)> utOffsetHours;
};

// A moment on the site's clock, read with the clock of the local date it
// falls on: the night's date in the evening, the next date's after midnight.
struct LocalMoment {
    survey::CivilDate date;
    int hour = 0, minute = 0, second = 0;
    double utOffsetHours = 0;
};
std::optional<LocalMoment> localMomentOf(double jd, const TonightSite& site);

// "Tsuchinshan-ATLAS" of "C/2023 A3 (Tsuchinshan-ATLAS)", "Pons-Brooks" of
// "12P/Pons-Brooks": the name without the designation that heads it.
std::string nameWithoutDesignation(const std::string& name, const std::string& designation);

std::string isoDate(survey::CivilDate date);

struct TonightListing {
    const survey::SurveyRequest& request;
    const TonightSite& site;
    const std::vector<survey::CometSurvey>& comets;
};

std::string tonightText(const TonightListing& listing);
std::string tonightCsv(const TonightListing& listing);
std::string tonightJson(const TonightListing& listing);

}  // namespace cli
