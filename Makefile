# make run: build and start GLYMORPH. make test: build and run every test.
# make asan-test: the tests under AddressSanitizer and UBSan; make clang-test:
# the tests of a Release build with Clang. make install: the program, its help
# library and the sample sets under PREFIX (make install PREFIX=~/.local).
# make fuzz: the libFuzzer harnesses of fuzz/ (Clang), each on its
# regression inputs and then for FUZZ_SECONDS on its corpus (FUZZ=NAME ...
# for some of them only).
# Each first installs what the machine lacks (scripts/install-deps): make run
# and make install what building and running need (DEPS=build, as for make
# and make deps), make test, asan-test and clang-test what the tests use too
# (DEPS=test), make fuzz Clang too.
# GLY_WERROR=ON makes compiler warnings errors (CI builds so).
DEPS ?= build
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
GLY_WERROR ?=
FUZZ_SECONDS ?= 30
FUZZ_BUILD ?= build-fuzz
FUZZ ?=

WERROR_FLAG = $(if $(GLY_WERROR),-DGLY_WERROR=$(GLY_WERROR))

.PHONY: all deps configure build run test asan-test clang-test fuzz install clean

all: build

deps:
	@scripts/install-deps $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/glymorph $(wildcard samples/DEMO.SYM)

# For test's prerequisites too: deps installs the tests' packages.
test: DEPS = test
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

asan-test:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DGLY_SANITIZE=ON -DGLY_BENCH=OFF"

clang-test:
	@$(MAKE) test BUILD=build-clang CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLY_BENCH=OFF"

# libclang-rt-dev: libFuzzer and the sanitizers' runtime, which clang only
# recommends. The harnesses need no test packages.
fuzz:
	@scripts/install-deps build clang libclang-rt-dev
	@cmake -S . -B $(FUZZ_BUILD) -DGLY_FUZZ=ON -DGLY_TESTS=OFF -DGLY_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  $(WERROR_FLAG) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ)

clean:
	rm -rf build build-asan build-clang build-fuzz
