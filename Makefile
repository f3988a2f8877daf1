# A thin wrapper around CMake: `make run` builds and starts the program,
# `make test` builds and runs the whole test suite.

BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_PKGS   := cmake g++ make pkg-config libcli11-dev nlohmann-json3-dev libhowardhinnant-date-dev tzdata libcairo2-dev fonts-dejavu-core liberfa-dev libcurl4-openssl-dev ca-certificates help2man
TEST_PKGS  := $(RUN_PKGS) libgtest-dev tmux time python3 python3-ephem poppler-utils python3-skyfield python3-jplephem python3-numpy python3-scipy openssl groff-base
BENCH_PKGS := $(RUN_PKGS) libbenchmark-dev python3 python3-ephem
FUZZ_PKGS  := cmake make clang libclang-rt-14-dev pkg-config libcurl4-openssl-dev libcli11-dev nlohmann-json3-dev libhowardhinnant-date-dev tzdata libcairo2-dev liberfa-dev
# Seconds each fuzz target runs in `make fuzz-check`; raise it for a long hunt.
FUZZ_SECONDS ?= 20
FUZZ_TARGETS := $(notdir $(basename $(wildcard fuzz/fuzz_*.cpp)))

# Where `make install` puts the program (PREFIX/bin) and its documentation
# and examples (PREFIX/share/doc/cometeph).
PREFIX     ?= /usr/local

.PHONY: run test build install bench clean deps-run deps-test deps-bench deps-fuzz asan-test fuzz-build fuzz-check compare-pyephem

run: deps-run build
	@./$(BUILD)/cometeph

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target cometeph

install: deps-run build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

test: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps-bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCOMETEPH_BENCH=ON -DCOMETEPH_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report stops the test that met it (fontconfig's lasting allocations, which
# cairo's text needs, are excused in tools/lsan.supp).
asan-test: deps-test
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMETEPH_SANITIZE=address,undefined >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
		ctest --output-on-failure -j $(JOBS)

fuzz-build: deps-fuzz
	@CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMETEPH_FUZZ=ON -DCOMETEPH_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS on a copy of its committed seed corpus;
# inputs that crash are kept in build-fuzz/artifacts/.
fuzz-check: fuzz-build
	@mkdir -p build-fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
		rm -rf build-fuzz/work/$$t && mkdir -p build-fuzz/work/$$t || exit 1; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		./build-fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-artifact_prefix=build-fuzz/artifacts/$$t- -print_final_stats=0 \
			build-fuzz/work/$$t fuzz/corpus/$$t >build-fuzz/work/$$t.log 2>&1 \
			|| { tail -40 build-fuzz/work/$$t.log; echo "fuzz target $$t failed" >&2; exit 1; }; \
		tail -1 build-fuzz/work/$$t.log; \
	done

# Ten years of one comet written by the program, and the survey of a
# thousand comets for 30 nights, against the same quantities from PyEphem,
# timed in one run.
compare-pyephem: deps-bench build
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCOMETEPH_BENCH=ON -DCOMETEPH_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS) --target bench_survey
	@/usr/bin/python3 bench/compare_pyephem.py $(BUILD)/cometeph --survey-bench build-bench/bench_survey

clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz

deps-run:
	@sh tools/ensure-packages.sh $(RUN_PKGS)
deps-test:
	@sh tools/ensure-packages.sh $(TEST_PKGS)
deps-bench:
	@sh tools/ensure-packages.sh $(BENCH_PKGS)
deps-fuzz:
	@sh tools/ensure-packages.sh $(FUZZ_PKGS)
