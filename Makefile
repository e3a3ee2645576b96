# The two commands that matter: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
N ?= 300
RUNS ?= 1000
RSS_RUNS ?= 10000

CV_SEEDS ?= 20
CV_RUNS ?= 5

.PHONY: run test build debug bench board deps clean install fuzz crashtest soak crossverify web web-run

deps:
	@scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/brinewick $(ARGS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The browser build too, so the page's tests in headless Chromium run rather than skip.
test: debug web
	ctest --preset debug

# The game, its assets, desktop entry, icons and metainfo under PREFIX.
install: build
	cmake --install build/release --prefix $(PREFIX)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done
	@[ ! -f build/web/index.wasm ] || { echo "== scripts/web-bench"; scripts/web-bench; }

# A local global board: redis-server, one service, two workers (Ctrl-C stops them).
board: build
	scripts/board-stack build/release

# Each harness for FUZZ_SECONDS, from its seeds in fuzz/corpus; what it finds new is kept
# in build/fuzz/corpus, a crash as build/fuzz/crash-* (replay: make test, or run the fuzzer on it).
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@set -e; for f in build/fuzz/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p build/fuzz/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build/fuzz/crash-$$name- \
	    build/fuzz/corpus/$$name fuzz/corpus/$$name 2>&1 | grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb|==|SUMMARY)" || true; \
	  ls build/fuzz/crash-$$name-* >/dev/null 2>&1 && { echo "$$name: crash found"; exit 1; } || true; \
	done

# The simulation built two more ways (clang; g++ with -march=x86-64-v3, FMA and AVX2 on
# offer) verifies CV_SEEDS x CV_RUNS bot runs recorded by the release build, state
# hashes included: any difference between compilers or CPUs in a run shows here.
crossverify: build
	cmake --preset crossverify-clang >/dev/null
	cmake --build --preset crossverify-clang -j $(JOBS) --target brinewick
	cmake --preset crossverify-v3 >/dev/null
	cmake --build --preset crossverify-v3 -j $(JOBS) --target brinewick
	scripts/crossverify build/release/brinewick $(CV_SEEDS) $(CV_RUNS) \
	  build/crossverify-clang/brinewick build/crossverify-v3/brinewick

# N kills of real headless sessions on one data folder, the store checked after each.
crashtest: build
	./build/release/tools/crash_campaign --exe build/release/brinewick --kills $(N)

# RUNS bot runs under ASan, UBSan and LSan (any leak or error fails it), then the release
# build's peak memory after 100 and after RSS_RUNS runs.
soak: build
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS) --target brinewick memory_soak
	@rm -f build/asan-ubsan/soak-report.*
	ASAN_OPTIONS=detect_leaks=1:log_path=$(CURDIR)/build/asan-ubsan/soak-report \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(CURDIR)/build/asan-ubsan/soak-report \
	  ./build/asan-ubsan/tools/memory_soak --exe build/asan-ubsan/brinewick --runs $(RUNS)
	@if ls build/asan-ubsan/soak-report.* >/dev/null 2>&1; then cat build/asan-ubsan/soak-report.*; exit 1; fi
	@echo "soak: no sanitizer report"
	./build/release/tools/memory_soak --exe build/release/brinewick --runs $(RSS_RUNS) --compare 100

# The game for the browser in build/web (Debian's emscripten; the libraries it links are
# built from Debian's source packages once, in build/web-deps), and puppeteer-core in
# build/npm for the page's tests (make test runs them once build/web exists).
web:
	@scripts/install-deps web
	@[ -d build/npm/node_modules/puppeteer-core ] || \
	  (mkdir -p build/npm && cd build/npm && npm install --no-audit --no-fund --silent puppeteer-core@22)
	scripts/web-build

# A local board (as make board) that also serves the game at http://127.0.0.1:8080/play/
# (Ctrl-C stops it).
web-run: web build
	BOARD_PLAY=build/web scripts/board-stack build/release

clean:
	rm -rf build
