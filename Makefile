# make run: build and start GLYMORPH. make test: build and run every test.
# make asan-test: the tests under AddressSanitizer and UBSan; make clang-test:
# the tests of a Release build with Clang. make install: the program, its help
# library and the sample sets under PREFIX (make install PREFIX=~/.local).
# GLY_WERROR=ON makes compiler warnings errors (CI builds so).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
GLY_WERROR ?=

WERROR_FLAG = $(if $(GLY_WERROR),-DGLY_WERROR=$(GLY_WERROR))

.PHONY: all deps configure build run test asan-test clang-test install clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/glymorph $(wildcard samples/DEMO.SYM)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

asan-test:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DGLY_SANITIZE=ON -DGLY_BENCH=OFF"

clang-test:
	@$(MAKE) test BUILD=build-clang CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLY_BENCH=OFF"

clean:
	rm -rf build build-asan build-clang
