# The whole set-up: `make run` starts the app, `make test` runs every test.
# Both install what is missing first (tools/deps.sh; cached, so quick again).
BUILD ?= build
DEPS := $(BUILD)/deps.cmake
CMAKE_FLAGS ?=

.PHONY: all build run test deps configure clean

all: build

deps:
	@tools/deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -C $(DEPS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	cd $(BUILD)/run && ./lithona

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

# The program, its data files, desktop entry and icon under $(PREFIX).
PREFIX ?= /usr/local
.PHONY: install package
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, copied to the top directory: apt-get install ./lithona_*.deb
package: build
	rm -f lithona_*.deb $(BUILD)/lithona_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/lithona_*.deb .
	@ls lithona_*.deb

clean:
	rm -rf $(BUILD)

# Performance: the micro-benchmarks (bench/), built in Release in their own
# directory and run. tools/measure.sh measures the whole program against the
# bare SDL3 + Dear ImGui example and writes docs/performance.md.
BENCH_BUILD ?= build-bench
.PHONY: bench
bench:
	@tools/deps.sh $(BENCH_BUILD)/deps.cmake
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -C $(BENCH_BUILD)/deps.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DLITHONA_BENCHMARKS=ON -DLITHONA_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) --target lithona_benchmarks
	@$(BENCH_BUILD)/bench/lithona_benchmarks $(BENCH_ARGS)
