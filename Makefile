# make run       - install what is missing, build, start the program
# make test      - install what is missing, build, run every test
# make sanitize  - the tests under AddressSanitizer and UBSan
# make fuzz      - fuzz the data-file reader (FUZZ_SECONDS, default 60)
# make bench     - the benchmarks
# make install   - the program, its manual page and README under PREFIX
#                  (default /usr/local), below DESTDIR when given
# make uninstall - removes them again (the same PREFIX and DESTDIR)
# make deb       - the Debian package qrbtally_VERSION_ARCH.deb in BUILD
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test sanitize bench clean install uninstall deb

all: build

deps:
	@bash tools/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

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

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: configure
	@DESTDIR="$(DESTDIR)" cmake -DQRB_BUILD=$(BUILD) -DQRB_PREFIX="$(PREFIX)" -P cmake/uninstall.cmake

deb: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls "$$PWD"/qrbtally_*.deb

.PHONY: fuzz
fuzz:
	@bash tools/fuzz.sh

clean:
	rm -rf $(BUILD)
