# The user's interface to the project. Everything needed is installed by scripts/install-deps.
.PHONY: play test test-arm64 autoplay bench deps build release sanitize fuzz format clean

JOBS ?= $(shell nproc)
ARGS ?=

# The game alone (no tests or benchmarks), so a first start is quick.
play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target jetwash
	./build/release/app/jetwash $(ARGS)

test: deps
	scripts/run-tests

# The arm64 cross build's tests under qemu and its save beside the native build's; long, so not
# part of `make test`.
test-arm64: deps
	@scripts/install-deps-arm64
	JOBS=$(JOBS) scripts/run-tests-arm64

# Every story and challenge level played to its end by the autoplayer (release build).
autoplay: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target jetwash
	scripts/autoplay-levels

bench: deps release
	scripts/run-bench

deps:
	@scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

format:
	find engine game app tests bench fuzz dist \( -name '*.h' -o -name '*.inl' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf build
