# Entry points for a fresh Debian 12 machine; see README.md.
BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: deps configure build test run asan bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	bash scripts/run-mox.sh $(BUILD_DIR) $(ARGS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo CMAKE_ARGS=-DMOX_SANITIZE=ON

bench:
	$(MAKE) build BUILD_DIR=build-bench BUILD_TYPE=Release CMAKE_ARGS=-DMOX_BUILD_BENCH=ON

clean:
	rm -rf build build-asan build-bench
