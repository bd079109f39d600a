# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifneq ($(CI),)
CMAKE_FLAGS += -DHARBELIND_WERROR=ON
endif

.PHONY: all deps configure build run test test-asan bench fuzz format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/program/harbelind

test: build
	@scripts/with-test-services ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more, built with AddressSanitizer and UBSan; any report of either fails its test.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DWITH_ASAN=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 scripts/with-test-services \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

fuzz: deps
	@scripts/install-fuzz-deps
	@cmake -S . -B fuzz-build -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DHARBELIND_FUZZ=ON -DHARBELIND_TESTS=OFF >/dev/null
	@cmake --build fuzz-build -j $(JOBS) --target fuzzers

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) fuzz-build
