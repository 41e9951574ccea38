# make run       - install what is missing, build, start the program
# make test      - install what is missing, build, run every test
# make sanitize  - the tests under AddressSanitizer and UBSan
# make clang     - build with clang++ and run the unit tests
# make tidy      - clang-tidy over the sources (.clang-tidy)
# make fuzz      - fuzz the data-file and log readers (FUZZ_SECONDS, default 60)
# make bench     - the benchmarks
# make install   - the program, its manual page and README under PREFIX
#                  (default /usr/local), below DESTDIR when given
# make uninstall - removes them again (the same PREFIX and DESTDIR)
# make deb       - the Debian package qrbtally_VERSION_ARCH.deb in BUILD
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# What ensure-deps installs; running the program needs no test libraries.
DEPS ?= test
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test sanitize clang tidy bench fuzz clean install uninstall deb

all: build

deps:
	@bash tools/ensure-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: DEPS = run
run: build
	@./$(BUILD)/qrbtally $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-sanitize -DQRB_SANITIZE=ON -DQRB_BENCH=OFF >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The second compiler: everything built by clang++ (warnings are errors),
# then the unit tests it built.
clang: DEPS = ci
clang: deps
	@CXX=clang++ cmake -S . -B build-clang >/dev/null
	@cmake --build build-clang -j $(JOBS)
	@ctest --test-dir build-clang --output-on-failure -j $(JOBS) -E '^terminal\.'

# clang-tidy over every source of the build (the checks are in .clang-tidy).
tidy: DEPS = ci
tidy: configure
	@run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) \
		'$(CURDIR)/(app|console|log|platform|record|scoring|store|terminal|tests|bench|fuzz)/' >$(BUILD)/tidy.log 2>&1 \
		|| { sed 's/\x1b\[[0-9;]*m//g' $(BUILD)/tidy.log | grep -E 'warning:|error:' -A3; exit 1; }
	@echo "clang-tidy: nothing to report"

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: configure
	@DESTDIR="$(DESTDIR)" cmake -DQRB_BUILD=$(BUILD) -DQRB_PREFIX="$(PREFIX)" -P cmake/uninstall.cmake

deb: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls "$$PWD"/qrbtally_*.deb

fuzz:
	@bash tools/fuzz.sh

clean:
	rm -rf $(BUILD) build-sanitize build-clang build-fuzz
