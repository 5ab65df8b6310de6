# Entry points for a fresh Debian 12 machine; see README.md.
BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc)
# The tests mostly wait (sockets, X servers, web pages) rather than compute,
# so ctest runs three at a time per core, at most 24.
TEST_JOBS  ?= $(shell n=$$(( $(JOBS) * 3 )); [ $$n -gt 24 ] && n=24; echo $$n)
CMAKE_ARGS ?=
# Fuzzing: clang build folder, seconds per target for `make fuzz`, and for
# the short run of every target that `make fuzz-check` and `make asan` end
# with (FUZZ_CHECK=0 leaves it out of `make asan`).
FUZZ_DIR           ?= build-fuzz
FUZZ_SECONDS       ?= 300
FUZZ_CHECK_SECONDS ?= 10
FUZZ_CHECK         ?= 1
# Warnings are errors in mox's own code for the test run (and so in CI).
# Not through -Werror: every command configures and compiles alike, so that
# `make run` and `make test` share the build folder without rebuilding each
# other's objects. The test run fails on what the compiler warned about any
# object, kept beside it (scripts/keep-warnings.sh, check-warnings.py).
WERROR             ?= ON

.PHONY: deps configure build programs test run demo asan bench clean fuzz-build fuzz-check fuzz

deps:
	@bash scripts/install-deps.sh

# Configuring costs seconds each time: it runs when the folder is not yet
# configured, or was configured otherwise (the command is kept beside it).
# A configured folder reruns CMake by itself when a CMake file changes.
CONFIGURE_COMMAND = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
  -DMOX_WERROR=OFF $(CMAKE_ARGS)
configure: deps
	@if [ -f $(BUILD_DIR)/build.ninja ] && \
	  [ "$$(cat $(BUILD_DIR)/.mox-configured 2>/dev/null)" = '$(CONFIGURE_COMMAND)' ]; then \
	  echo "$(BUILD_DIR) is configured (the build reruns CMake when a CMake file changes)"; \
	else \
	  echo '$(CONFIGURE_COMMAND)' && $(CONFIGURE_COMMAND) && \
	  echo '$(CONFIGURE_COMMAND)' > $(BUILD_DIR)/.mox-configured; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs and libraries of src/ (what `make run` and `make demo` start,
# the runtime stand-in among them), without the tests.
programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target src/all

# Each test file of a batch also compiles alone (only those changed since
# they last did): a batch-mate must not hide a missing include.
test: build
ifeq ($(WERROR),ON)
	python3 scripts/check-warnings.py $(BUILD_DIR)
endif
	python3 scripts/check-tests-alone.py $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(TEST_JOBS)

run: programs
	bash scripts/run-mox.sh $(BUILD_DIR) $(ARGS)

# The customer demo: mox and the runtime stand-in playing the demo script.
demo: programs
	bash scripts/run-demo.sh $(BUILD_DIR)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzz target briefly under libFuzzer; GCC advises against
# -Werror with sanitizers (false warnings).
asan:
	$(MAKE) test BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo CMAKE_ARGS=-DMOX_SANITIZE=ON WERROR=OFF \
	  TEST_JOBS=$(JOBS)
ifeq ($(FUZZ_CHECK),1)
	$(MAKE) fuzz-check
endif

bench:
	$(MAKE) build BUILD_DIR=build-bench BUILD_TYPE=Release CMAKE_ARGS=-DMOX_BUILD_BENCH=ON

# The fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan); see fuzz/.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DMOX_FUZZ=ON -DMOX_BUILD_TESTS=OFF \
	  -DMOX_FUZZ_CHECK_SECONDS=$(FUZZ_CHECK_SECONDS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

# Every target over its seeds and saved regressions, then briefly fuzzed.
fuzz-check: fuzz-build
	ctest --test-dir $(FUZZ_DIR) --output-on-failure -j $(JOBS) --timeout 600

# Every target for FUZZ_SECONDS, going on from what earlier runs found.
fuzz: fuzz-build
	MOX_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_DIR) --output-on-failure \
	  -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) + 600 ))

clean:
	rm -rf build build-asan build-bench $(FUZZ_DIR)
