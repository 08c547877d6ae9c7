# Two commands do everything on a fresh machine:
#   make run    install what is missing, build, and start tarnx (simulated unit when none is attached)
#   make test   install what is missing, build, and run every test (then the sanitizer build)
.PHONY: setup build run test test-fast asan bench clean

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

test: test-fast asan

bench: build
	bash scripts/run-bench.sh

clean:
	rm -rf build build-asan
