# Whole runs of the program, checked from outside: accuracy against PyEphem.
# The reference is Debian's python3-ephem, installed for the system Python.
find_program(COMETEPH_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT COMETEPH_PYTHON)
  find_program(COMETEPH_PYTHON NAMES python3)
endif()

set(COMETEPH_ACCURACY_DIR ${CMAKE_CURRENT_LIST_DIR}/accuracy)
add_test(NAME accuracy.reference_against_published_values
         COMMAND ${COMETEPH_PYTHON} ${COMETEPH_ACCURACY_DIR}/check_reference.py)
foreach(case
    encke_1990_north halley_1986_south_b1950 hale_bopp_1997_sixty neowise_2020_sixty
    neowise_2020_north stonehouse_1998_east tsuchinshan_2024_north tsuchinshan_2024_east_b1950
    borisov_2019_south borisov_2019_no_position tsuchinshan_2024_paris_tz tsuchinshan_2024_sydney_tz)
  add_test(NAME accuracy.${case}
           COMMAND ${COMETEPH_PYTHON} ${COMETEPH_ACCURACY_DIR}/check_accuracy.py $<TARGET_FILE:cometeph> ${case})
  set_tests_properties(accuracy.${case} PROPERTIES TIMEOUT 900)
endforeach()

# Writes that fail, input that ends, links, races, signals, closed or full
# standard streams and a misbehaving spooler: the run names the failure,
# exits 1 and leaves every stored file whole.
add_test(NAME faults.write_failures_and_end_of_input
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/faults/check_faults.py $<TARGET_FILE:cometeph>)
set_tests_properties(faults.write_failures_and_end_of_input PROPERTIES TIMEOUT 300)

# Names that are not UTF-8, terminal controls in every value echoed back,
# threads or memory that run out, help that cannot be written and equinoxes
# far from 2000: what was made, or one harmless line and a failing status.
if(COMETEPH_SANITIZE)
  set(COMETEPH_HOSTILE_FLAGS --sanitized)
endif()
foreach(group foreign_names controls limits help_output far_equinoxes charts zone_database input_files)
  add_test(NAME faults.hostile_${group}
           COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/faults/check_hostile_runs.py
                   $<TARGET_FILE:cometeph> ${COMETEPH_HOSTILE_FLAGS} ${group})
  set_tests_properties(faults.hostile_${group} PROPERTIES TIMEOUT 300)
endforeach()

# Hundreds of piped sessions (every destination, orbit kind, zone rule and
# failure path) whose transcripts, files, printed output and exit statuses
# must match the recorded digests byte for byte.  After a deliberate change,
# compare with a build of the previous version and record anew:
#   check_equivalence.py build/cometeph --against OLD_BUILD/cometeph
#   check_equivalence.py build/cometeph --record tests/e2e/equivalence/digests.txt
add_test(NAME equivalence.piped_sessions
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/equivalence/check_equivalence.py
                 $<TARGET_FILE:cometeph> --digests ${CMAKE_CURRENT_LIST_DIR}/equivalence/digests.txt)
set_tests_properties(equivalence.piped_sessions PROPERTIES TIMEOUT 300)

# The command line's report: its text equal to the dialogue's report file,
# its CSV and JSON read back by Python and held against the text table, the
# clocks of named zones, refused input and the help.
foreach(group text_equals_dialogue data_agree_with_text named_zones bad_input help_and_version)
  add_test(NAME cli.report_${group}
           COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cli/check_report_command.py $<TARGET_FILE:cometeph> ${group})
  set_tests_properties(cli.report_${group} PROPERTIES TIMEOUT 300)
endforeach()

# cometeph update against a web server of the test's own on 127.0.0.1, the
# commands reading the cached catalogue and the kept site from a folder of
# their own, and cometeph site.  HOME and the XDG folders are a scratch
# folder's; nothing reaches any other address.
foreach(group fetch_and_revalidate failures_keep_the_file progress_on_a_terminal commands_use_the_cache site_command)
  add_test(NAME cli.update_${group}
           COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cli/check_update_command.py $<TARGET_FILE:cometeph> ${group})
  set_tests_properties(cli.update_${group} PROPERTIES TIMEOUT 300)
endforeach()

# The catalogue survey against PyEphem: sites north and south, nights through
# the year, with and without a magnitude limit, and a month of nights.
add_test(NAME accuracy.survey_north_and_south
         COMMAND ${COMETEPH_PYTHON} ${COMETEPH_ACCURACY_DIR}/check_survey.py $<TARGET_FILE:cometeph>)
set_tests_properties(accuracy.survey_north_and_south PROPERTIES TIMEOUT 300)
add_test(NAME accuracy.survey_precise_north_and_south
         COMMAND ${COMETEPH_PYTHON} ${COMETEPH_ACCURACY_DIR}/check_survey.py $<TARGET_FILE:cometeph> --precise)
set_tests_properties(accuracy.survey_precise_north_and_south PROPERTIES TIMEOUT 300)

# The survey's memory against the size of the catalogue and the number of
# nights, and --comet's against the size of the catalogue; not under the sanitizers, whose shadow memory and quarantine of
# freed blocks are no measure of the program's.
if(NOT COMETEPH_SANITIZE)
  add_test(NAME cli.tonight_memory_is_flat
           COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cli/check_survey_memory.py $<TARGET_FILE:cometeph>)
  set_tests_properties(cli.tonight_memory_is_flat PROPERTIES TIMEOUT 300)
  add_test(NAME cli.comet_choice_memory_is_flat
           COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cli/check_comet_memory.py $<TARGET_FILE:cometeph>)
  set_tests_properties(cli.comet_choice_memory_is_flat PROPERTIES TIMEOUT 300)
endif()

# The report's magnitude, elongation, phase angle, tail position angle and
# constellation against PyEphem for real comets of the catalogue, near and far
# from the Sun, at 0h UT of each date for sites hours from UT.
add_test(NAME accuracy.comet_aspect_of_real_comets
         COMMAND ${COMETEPH_PYTHON} ${COMETEPH_ACCURACY_DIR}/check_aspect.py $<TARGET_FILE:cometeph>)
set_tests_properties(accuracy.comet_aspect_of_real_comets PROPERTIES TIMEOUT 300)

# The map of the source tree in CONTRIBUTING.md names every folder and, for
# each, the folders whose headers it includes.
add_test(NAME readme.source_map_matches_the_tree
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/readme/check_source_map.py)

# Every command line the documentation shows runs as printed, in a folder
# holding the example files; one of a command the program does not have yet
# makes the test skipped rather than passed.
add_test(NAME readme.commands_run_as_printed
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/readme/check_commands.py $<TARGET_FILE:cometeph>)
set_tests_properties(readme.commands_run_as_printed PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# The README stays within its 250 lines, and every link of the pages leads
# to a file and a heading that exist.
add_test(NAME readme.short_and_its_links_lead_somewhere
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/readme/check_links.py)

# The README's first session, typed as shown: the same transcript, and the
# report file the guide shows.
add_test(NAME readme.first_session_as_shown
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/readme/check_first_session.py $<TARGET_FILE:cometeph>)

# `cmake --install` into a scratch prefix: the program, the manual page made
# from its help (every command and option in it, read by groff without a
# warning), the bash completion, and the README with what it links to.
add_test(NAME install.page_completion_and_readme
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install/check_install.py ${CMAKE_BINARY_DIR})
set_tests_properties(install.page_completion_and_readme PROPERTIES TIMEOUT 300)

# The bash completion driven in bash as a Tab drives it: commands, options,
# their values from the help, zone names and file names.
add_test(NAME install.bash_completion
         COMMAND ${COMETEPH_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install/check_completion.py $<TARGET_FILE:cometeph>)
set_tests_properties(install.bash_completion PROPERTIES TIMEOUT 300)
