# SPDX-License-Identifier: GPL-3.0-or-later
# make run       - install what is missing, build the program alone, start it
# make test      - install what is missing, build everything, run every test
# make sanitize  - the tests under AddressSanitizer and UBSan
# make tsan      - the cross-check's and the site's tests under ThreadSanitizer
# make clang     - build with clang++ and run the unit tests
# make release   - every target (tests and benchmarks too) as a Release build,
#                  by g++ and by clang++
# make portable  - the pair batch as processors other than x86-64 build it,
#                  and the scoring tests on it
# make tidy      - clang-tidy over every source (.clang-tidy)
# make fuzz      - fuzz the data-file, log, rules and decisions readers,
#                  qrb -, score and check, side by side (FUZZ_SECONDS each,
#                  default 60)
# make bench     - the benchmarks
# make install   - the program, its manual page and documents under PREFIX
#                  (default /usr/local), below DESTDIR when given
# make uninstall - removes them again (the same PREFIX and DESTDIR)
# make deb       - the Debian package build-deb/qrbtally_VERSION_ARCH.deb,
#                  built with Debian's hardening flags
#
# Warnings are errors in every build made here (QRB_WERROR); a build
# configured by hand, as a packager's, keeps them warnings.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# What ensure-deps installs; running the program needs no test libraries.
DEPS ?= test
PREFIX ?= /usr/local
DESTDIR ?=

# The sub-makes of the CMake build print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure program build run test sanitize tsan clang release portable tidy bench fuzz clean install uninstall deb

all: build

deps:
	@bash tools/ensure-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -DQRB_WERROR=ON $(CMAKE_FLAGS) >/dev/null

program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qrbtally

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: DEPS = run
run: program
	@./$(BUILD)/qrbtally $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# The package's test is left out: it builds a program of its own, without
# the sanitizers, as `make test` does already.
sanitize: deps
	@cmake -S . -B build-sanitize -DQRB_SANITIZE=ON -DQRB_BENCH=OFF -DQRB_WERROR=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) -E '^package\.deb_test$$'

# The cross-check judges a big contest side by side: its tests under
# ThreadSanitizer.
tsan: deps
	@cmake -S . -B build-tsan -DQRB_BENCH=OFF -DQRB_WERROR=ON -DCMAKE_CXX_FLAGS=-fsanitize=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target qrbtests
	@TSAN_OPTIONS=halt_on_error=1 build-tsan/qrbtests --gtest_brief=1 \
		--gtest_filter='WorkerPool*:CrossCheck*:LogProfile*:CheckCommand*:ContestRules*:BandMultiplier*:LogStanding*:ContestReader*:CheckReport.*:Publish.*:SiteWriter*:ExampleRules*:EntryRules*:CheckDecisions.*:CheckChanges.*:CheckSince.*'

# The second compiler: everything built by clang++ (warnings are errors),
# then the unit tests it built.
clang: DEPS = ci
clang: deps
	@CXX=clang++ cmake -S . -B build-clang -DQRB_WERROR=ON >/dev/null
	@cmake --build build-clang -j $(JOBS)
	@ctest --test-dir build-clang --output-on-failure -j $(JOBS) -E '^terminal\.'

# The optimiser's build type, where some compilers warn of what they do not
# at -O2: each compiler builds every target, the tests and benchmarks too.
release: DEPS = ci
release: deps
	@for cxx in g++ clang++; do \
		CXX=$$cxx cmake -S . -B build-release-$$cxx -DCMAKE_BUILD_TYPE=Release -DQRB_WERROR=ON >/dev/null && \
		cmake --build build-release-$$cxx -j $(JOBS) || exit 1; \
	done

# A processor other than x86-64 (a single-board computer in a shack) builds
# the pair batch's portable branch: built here with the x86 branch forced
# off, and the scoring tests run on it, so that it cannot rot unseen.
portable: deps
	@cmake -S . -B build-portable -DQRB_PORTABLE_BATCH=ON -DQRB_BENCH=OFF -DQRB_WERROR=ON >/dev/null
	@cmake --build build-portable -j $(JOBS) --target qrbtests
	@build-portable/qrbtests --gtest_brief=1 \
		--gtest_filter='PairBatch*:Distance*:Points*:IaruRule*:BoundedMath*:Locator*:Shown*:QrbStream*:Qrb*:Score*'

# clang-tidy over every source of the tree (the checks are in .clang-tidy).
tidy: DEPS = ci
tidy: deps
	@JOBS=$(JOBS) bash tools/tidy.sh

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

install: DEPS = run
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qrbtally docs
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: configure
	@DESTDIR="$(DESTDIR)" cmake -DQRB_BUILD=$(BUILD) -DQRB_PREFIX="$(PREFIX)" -P cmake/uninstall.cmake

deb: deps
	@JOBS=$(JOBS) bash tools/deb.sh build-deb -DQRB_WERROR=ON

fuzz:
	@bash tools/fuzz.sh

clean:
	rm -rf $(BUILD) build-sanitize build-clang build-fuzz build-release-g++ build-release-clang++ build-portable build-tidy build-deb
