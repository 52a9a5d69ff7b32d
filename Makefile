# make run: build and start GLYMORPH. make test: build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test asan-test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/glymorph $(wildcard samples/DEMO.SYM)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-test:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DGLY_SANITIZE=ON -DGLY_BENCH=OFF"

clean:
	rm -rf build build-asan
