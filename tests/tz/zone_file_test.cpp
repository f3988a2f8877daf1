// A zone read from its own file against the same zone read by the system's
// date-tz library, which reads the whole database: every zone, at the noons
// and instants either side of each change the file lists, and a damaged
// file refused, never read past its end.
#include "tz/named_zone.hpp"

#include <gtest/gtest.h>

#include <date/tz.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace tz {
namespace {

using namespace std::chrono;

// The clock the library gives, with the file's own rule after the last
// change it lists, as the program has always read it.
ZoneAtNoon listedClock(const date::sys_info& info, const NamedZone& zone, const LaterClock* later) {
    const bool past = info.end >= date::sys_days{date::year::max() / date::January / 1};
    if (past && zone.laterRule && later) return {double(later->offsetSeconds) / 3600.0, later->daylightSaving, later->abbreviation};
    return {double(info.offset.count()) / 3600.0, info.save != minutes{0}, info.abbrev};
}

void expectSame(const ZoneAtNoon& mine, const ZoneAtNoon& listed, const std::string& where) {
    EXPECT_EQ(mine.hoursAheadOfUt, listed.hoursAheadOfUt) << where;
    EXPECT_EQ(mine.daylightSaving, listed.daylightSaving) << where;
    EXPECT_EQ(mine.abbreviation, listed.abbreviation) << where;
}

TEST(ZoneFile, EveryZoneAgreesWithTheSystemLibraryAroundEachChange) {
    const date::tzdb& db = date::get_tzdb();
    int zones = 0;
    for (const date::time_zone& listedZone : db.zones) {
        const std::string name(listedZone.name());
        if (name.find('/') == std::string::npos) continue;  // the program takes AREA/CITY names only
        const ZoneLookup found = findZone(name);
        ASSERT_TRUE(found.zone) << name << ": " << found.reason;
        const NamedZone& zone = *found.zone;
        ++zones;
        // Each change from 1850 to 2040, and a noon every 97 days between.
        std::vector<date::sys_seconds> instants;
        const date::sys_seconds from{date::sys_days{date::year{1850} / 1 / 1}};
        for (date::sys_seconds t = from; t < date::sys_days{date::year{2040} / 1 / 1};) {
            const date::sys_info info = listedZone.get_info(t);
            for (const auto at : {info.begin - seconds{1}, info.begin, info.begin + seconds{1}, t})
                if (at >= from) instants.push_back(at);
            t = std::min<date::sys_seconds>(info.end, t + days{97});
        }
        for (const date::sys_seconds at : instants) {
            const std::string where = name + " at " + std::to_string(at.time_since_epoch().count());
            const double jd = 2440587.5 + double(at.time_since_epoch().count()) / 86400.0;
            const auto mine = zoneAtInstant(zone, jd);
            ASSERT_TRUE(mine) << where;
            const auto seconds = std::int64_t(std::floor((jd - 2440587.5) * 86400.0));
            const date::sys_seconds asRead{std::chrono::seconds{seconds}};
            const LaterClock later = zone.laterRule ? laterClockAt(*zone.laterRule, seconds) : LaterClock{};
            expectSame(*mine, listedClock(listedZone.get_info(asRead), zone, &later), where);
            // The noons of the local days either side of the instant.
            const auto local = listedZone.to_local(at);
            const auto day = date::floor<date::days>(local);
            for (const date::local_days d : {day - date::days{1}, day, day + date::days{1}}) {
                const date::year_month_day ymd{d};
                const int y = int(ymd.year());
                const auto m = unsigned(ymd.month()), dd = unsigned(ymd.day());
                const std::string noonWhere = name + " noon " + std::to_string(y) + "-" + std::to_string(m) + "-" +
                                              std::to_string(dd);
                const auto noon = zoneAtNoon(zone, y, int(m), int(dd));
                ASSERT_TRUE(noon) << noonWhere;
                const auto info = listedZone.get_info(listedZone.to_sys(d + hours{12}, date::choose::earliest));
                const LaterClock laterNoon = zone.laterRule ? laterClockAtNoon(*zone.laterRule, y, m, dd) : LaterClock{};
                expectSame(*noon, listedClock(info, zone, &laterNoon), noonWhere);
            }
            if (testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(zones, 300);
}

TEST(ZoneFile, OtherFormsAndFoldersAreNoZones) {
    for (const char* name : {"right/Europe/Paris", "posix/Europe/Paris", "America/Argentina", "Europe/Atlantis"}) {
        const ZoneLookup found = findZone(name);
        EXPECT_FALSE(found.zone) << name;
        EXPECT_FALSE(found.databaseFault) << name;
        EXPECT_NE(found.reason.find("unknown time zone"), std::string::npos) << found.reason;
    }
}

std::string fileBytes(const char* name) {
    std::ifstream in(std::string("/usr/share/zoneinfo/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ZoneFile, ADamagedFileIsRefused) {
    const std::string paris = fileBytes("Europe/Paris");
    ASSERT_TRUE(zoneOfFile("Europe/Paris", paris));
    // Cut anywhere inside its data (the rule text at its end aside), the file is no zone.
    const std::size_t dataEnd = paris.rfind('\n', paris.size() - 2);
    for (std::size_t cut = 0; cut < dataEnd; cut += 7)
        EXPECT_FALSE(zoneOfFile("Europe/Paris", paris.substr(0, cut))) << cut;
    struct Damage {
        const char* what;
        std::size_t at;
        char byte;
    };
    // Offsets in the first header: the version, and the high byte of the
    // counts of types and of abbreviation characters.
    const Damage damages[] = {{"magic", 0, 'X'}, {"second magic", 0, 0}, {"type count", 36, '\x7f'},
                              {"character count", 40, '\x7f'}};
    for (const Damage& d : damages) {
        std::string damaged = paris;
        if (std::string(d.what) == "second magic") {
            damaged[damaged.find("TZif", 4)] = 'X';
        } else {
            damaged[d.at] = d.byte;
        }
        EXPECT_FALSE(zoneOfFile("Europe/Paris", damaged)) << d.what;
    }
}

}  // namespace
}  // namespace tz
