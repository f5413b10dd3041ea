# The whole set-up: `make run` starts the app, `make test` runs every test.
# Both install what is missing first (tools/deps.sh; cached, so quick again).
BUILD ?= build
DEPS := $(BUILD)/deps.cmake
# What installs the dependencies and writes $(DEPS): the Windows build has
# its own (tools/deps-windows.sh).
DEPS_SCRIPT ?= tools/deps.sh
CMAKE_FLAGS ?=
# WERROR=1 makes every warning of the project's own code an error: CI builds so.
WERROR ?=

.PHONY: all build run test deps configure clean test-sanitize fuzz format check-format

all: build

deps:
	@$(DEPS_SCRIPT) $(DEPS)

# The one configure command: every build directory (the sanitizer, fuzz and
# benchmark builds below, tools/measure.sh's) is set up through it with its
# own BUILD and CMAKE_FLAGS.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -C $(DEPS) -DLITHONA_WERROR=$(if $(WERROR),ON,OFF) $(CMAKE_FLAGS) >/dev/null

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

# Every C and C++ file git tracks, laid out as .clang-format says: `make format`
# rewrites them, `make check-format` names those that differ and fails.
FORMAT_FILES = $(shell git ls-files '*.c' '*.cpp' '*.h')
format: deps
	@clang-format -i $(FORMAT_FILES)

check-format: deps
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# Hardening: the whole suite under AddressSanitizer and UBSan in its own build
# directory, where any report fails the test that met it; and the fuzz targets
# (clang's libFuzzer), each run for FUZZ_SECONDS.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600

test-sanitize: export ASAN_OPTIONS = detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
test-sanitize: export UBSAN_OPTIONS = print_stacktrace=1
test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS=-DLITHONA_SANITIZE=ON

fuzz:
	@$(MAKE) --no-print-directory configure BUILD=$(FUZZ_BUILD) \
	  CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLITHONA_FUZZ=ON -DLITHONA_TESTS=OFF"
	@cmake --build $(FUZZ_BUILD) --target lithona_fuzzers
	@tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Performance: the micro-benchmarks (bench/), built in Release in their own
# directory and run. tools/measure.sh measures the whole program against the
# bare SDL3 + Dear ImGui example and writes docs/performance.md.
BENCH_BUILD ?= build-bench
.PHONY: bench
bench:
	@$(MAKE) --no-print-directory configure BUILD=$(BENCH_BUILD) \
	  CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release -DLITHONA_BENCHMARKS=ON -DLITHONA_TESTS=OFF"
	@cmake --build $(BENCH_BUILD) --target lithona_benchmarks
	@$(BENCH_BUILD)/bench/lithona_benchmarks $(BENCH_ARGS)

# Windows: cross-built with mingw-w64 in its own directory, its programs and
# tests run under Wine (tools/deps-windows.sh installs and cross-builds what
# it needs, once). The rock strip and the icon are drawn by the Linux
# build's tools, built first. `make windows` writes the zip and the
# installer into the top directory.
WINDOWS_BUILD ?= build-windows
.PHONY: windows-configure windows-build windows test-windows
windows-configure: configure
	@cmake --build $(BUILD) --target make_rocks make_icon make_ico
	@$(MAKE) --no-print-directory configure BUILD=$(WINDOWS_BUILD) DEPS_SCRIPT=tools/deps-windows.sh \
	  CMAKE_FLAGS="-DLITHONA_HOST_TOOLS=$(abspath $(BUILD))/lithona-host-tools.cmake $(CMAKE_FLAGS)"

windows-build: windows-configure
	@cmake --build $(WINDOWS_BUILD)

windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) --target windows_package
	rm -f lithona-*-windows-x64*.zip lithona-*-windows-x64*-setup.exe
	cp $(WINDOWS_BUILD)/windows-package/*.zip $(WINDOWS_BUILD)/windows-package/*-setup.exe .
	@ls lithona-*-windows-x64*

# Wine is started before ctest and ended after it (wine_run.sh says why).
test-windows: windows-build
	@$(WINDOWS_BUILD)/wine_run.sh --start
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j2; status=$$?; ./wine_run.sh --stop; exit $$status
