# Turns the constellation boundary file into a C++ table:
#   cmake -DINPUT=constellation_data_roman87.dat -DOUTPUT=constellation_table.cpp -P constellation_table.cmake
file(STRINGS "${INPUT}" lines)
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([0-9.]+)[ \t]+([0-9.]+)[ \t]+(-?[0-9.]+)[ \t]+([A-Za-z]+)[ \t]*$")
    message(FATAL_ERROR "${INPUT}: not a boundary zone: '${line}'")
  endif()
  string(APPEND rows "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, \"${CMAKE_MATCH_4}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from constellation_data_roman87.dat by constellation_table.cmake.
#include \"sky/constellation_table.hpp\"

namespace sky {

namespace {

constexpr ConstellationZone ZONES[${count}] = {
${rows}};

}  // namespace

std::span<const ConstellationZone> constellationZones() { return ZONES; }

}  // namespace sky
")
# Rewrite only on a change, so that the library is not rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
