# make run       - install what is missing, build, start the program
# make test      - install what is missing, build, run every test
# make sanitize  - the tests under AddressSanitizer and UBSan
# make fuzz      - fuzz the data-file reader (FUZZ_SECONDS, default 60)
# make bench     - the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test sanitize bench clean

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

.PHONY: fuzz
fuzz:
	@bash tools/fuzz.sh

clean:
	rm -rf $(BUILD)
