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
