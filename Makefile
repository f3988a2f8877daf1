# A thin wrapper around CMake: `make run` builds and starts the program,
# `make test` builds and runs the whole test suite.

BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_PKGS   := cmake g++ make
TEST_PKGS  := $(RUN_PKGS) libgtest-dev tmux python3 python3-ephem
BENCH_PKGS := $(RUN_PKGS) libbenchmark-dev python3 python3-ephem

.PHONY: run test build bench clean deps-run deps-test deps-bench

run: deps-run build
	@./$(BUILD)/cometeph

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target cometeph

test: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps-bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCOMETEPH_BENCH=ON -DCOMETEPH_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz

deps-run:
	@sh tools/ensure-packages.sh $(RUN_PKGS)
deps-test:
	@sh tools/ensure-packages.sh $(TEST_PKGS)
deps-bench:
	@sh tools/ensure-packages.sh $(BENCH_PKGS)
