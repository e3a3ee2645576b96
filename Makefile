# The two commands that matter: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test build debug bench board deps clean install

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

# The game, its assets, desktop entry, icons and metainfo under PREFIX.
install: build
	cmake --install build/release --prefix $(PREFIX)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# A local global board: redis-server, one service, two workers (Ctrl-C stops them).
board: build
	scripts/board-stack build/release

clean:
	rm -rf build
