# The two commands that matter: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: run test build debug bench deps clean fuzz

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

test: debug
	ctest --preset debug

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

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

clean:
	rm -rf build
