# Two commands do everything on a fresh machine:
#   make run    install what is missing, build, and start tarnx (simulated unit when none is attached)
#   make test   install what is missing, build, and run every test (then the sanitizer build)
.PHONY: setup build run test test-fast asan bench fuzz clean format format-check package

JOBS ?= 2

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	bash scripts/run-demo.sh

test-fast: build
	ctest --preset default

asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

test: format-check test-fast asan

# clang-format over every C++ source of the tree; format-check fails on the first file that is not
# clean, so CI catches an unformatted commit.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench tools -name '*.cpp' -o -name '*.h')

format:
	clang-format -i $(FORMAT_FILES)

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES)

# The Debian package (build/tarnx_<version>_<arch>.deb): programs in /usr/lib/tarnx, menu entries,
# icon, metainfo, udev rule and manual pages at their system places.
package: build
	cmake --build --preset default --target package

bench: build
	cmake --build --preset default -j $(JOBS) --target benchmarks
	bash scripts/run-bench.sh

# The libFuzzer targets, built with clang on their own (no tests, no benchmarks) and run for
# FUZZ_SECONDS each: `make fuzz FUZZ_SECONDS=3600` is a long run in one command.
FUZZ_SECONDS ?= 60

fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DTARNX_BUILD_FUZZ=ON -DTARNX_BUILD_TESTS=OFF -DTARNX_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_ini fuzz_dataset fuzz_records
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz
